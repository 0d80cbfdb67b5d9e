#include "app/EntryListWindow.h"

namespace app {

namespace {

constexpr int kClientWidth = 760;
constexpr int kClientHeight = 460;

} // namespace

EntryListWindow::EntryListWindow(HWND owner, ui::TableModel& rows, const std::wstring& caption) : ModalForm(owner) {
    CreateForm({.className = L"TEntryListWindow",
                .caption = caption,
                .clientSize = SIZE{kClientWidth, kClientHeight},
                .minimumSize = SIZE{420, 260},
                .owner = owner});
    Entries.Create(*this, {.at = {8, 8, kClientWidth - 16, kClientHeight - 16},
                           .anchors = ui::kAnchorAll,
                           .virtualRows = true,
                           .accessibleName = caption,
                           .tabOrder = 0});
    Entries.SetModel(rows);
}

void EntryListWindow::ShowModal() {
    RunModal(Entries, [this] { win::CallHook<WhileShown>(*this); });
}

} // namespace app
