#include "app/EntryListWindow.h"

#include "ui/Application.h"

namespace app {

namespace {

using analysis::CategoryListing;
using analysis::ListingColumn;

constexpr int kClientWidth = 760;
constexpr int kClientHeight = 460;

int ColumnWidth(ListingColumn column, size_t columnCount) {
    switch (column) {
    case ListingColumn::Path:
        return columnCount > 2 ? 470 : 600;
    case ListingColumn::Size:
        return 110;
    case ListingColumn::Reason:
        return 130;
    }
    return 100;
}

} // namespace

EntryListWindow::EntryListWindow(HWND owner, CategoryListing& listing) : owner_(owner), listing_(listing) {
    CreateForm({.className = L"TEntryListWindow",
                .caption = listing_.Caption(),
                .clientSize = SIZE{kClientWidth, kClientHeight},
                .minimumSize = SIZE{420, 260},
                .owner = owner});
    std::vector<ui::ListView::Column> columns;
    for (ListingColumn column : listing_.Columns())
        columns.push_back({CategoryListing::ColumnCaption(column), ColumnWidth(column, listing_.Columns().size()),
                           CategoryListing::IsRightAligned(column)});
    Entries.Create(*this, {.at = {8, 8, kClientWidth - 16, kClientHeight - 16},
                           .anchors = ui::kAnchorAll,
                           .columns = columns,
                           .virtualRows = true,
                           .accessibleName = listing_.Caption(),
                           .tabOrder = 0});
    Entries.cellText = [this](int row, int column) {
        return listing_.CellText(static_cast<size_t>(row), static_cast<size_t>(column));
    };
    Entries.onColumnClick = [this](int column) { EntriesColumnClick(column); };
    Entries.SetRowCount(static_cast<int>(listing_.RowCount()));
    Entries.SetSortArrow(listing_.Sort().column, listing_.Sort().descending);
}

void EntryListWindow::EntriesColumnClick(int column) {
    if (column < 0) return;
    listing_.ClickColumn(static_cast<size_t>(column));
    Entries.SetSortArrow(listing_.Sort().column, listing_.Sort().descending);
    Entries.RedrawRows();
}

bool EntryListWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The owner comes back before this window goes, so that Windows activates the owner and no other program.
    if (message == WM_CLOSE && owner_) EnableWindow(owner_, TRUE);
    return Form::HandleMessage(message, wParam, lParam, result);
}

bool EntryListWindow::TranslateModal(MSG& message) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
        (message.hwnd == Handle() || IsChild(Handle(), message.hwnd))) {
        Close();
        return true;
    }
    return PreTranslateMessage(message);
}

void EntryListWindow::ShowModal() {
    if (owner_) EnableWindow(owner_, FALSE);
    Show();
    Entries.SetFocus();
    ui::Guarded([this] { win::CallHook<WhileShown>(*this); });
    MSG message;
    while (!Closed()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam)); // the main loop ends too
            break;
        }
        if (got < 0) break;
        ui::Deliver(message, [this](MSG& m) { return TranslateModal(m); });
    }
    if (owner_) {
        EnableWindow(owner_, TRUE);
        SetActiveWindow(owner_);
    }
}

} // namespace app
