#include "app/CategoryRows.h"

#include "analysis/CategoryListing.h"
#include "app/EntryListWindow.h"
#include "win/Dialogs.h"

namespace app {

namespace {

enum MenuCommand : int {
    kShowCaptured = 1,
    kShowSkipped,
};

} // namespace

CategoryRows::CategoryRows(ui::ListView& list, const std::vector<records::CleanupCategory>& categories, ListOwner owner)
    : list_(list), categories_(categories), table_(categories), owner_(std::move(owner)) {}

void CategoryRows::AddRow() {
    list_.AddRow();
}

void CategoryRows::ShowAnalysed(int row, const std::wstring& status) {
    table_.SetStatus(row, status);
    list_.UpdateRow(row);
    // The rows' bars are shares of the analysis's total, which this row has just grown.
    list_.RedrawRows();
}

const records::CleanupCategory* CategoryRows::AnalysedRecord(int row) const {
    if (owner_.busy() || row < 0 || static_cast<size_t>(row) >= categories_.size()) return nullptr;
    const records::CleanupCategory& category = categories_[static_cast<size_t>(row)];
    return category.Analysed ? &category : nullptr;
}

void CategoryRows::ContextMenu(int row, POINT at) {
    const records::CleanupCategory* category = AnalysedRecord(row);
    if (!category) return;
    std::vector<win::MenuItem> items;
    // The recycle bin is queried as a whole: it has no captured files of its own. A window that would show an
    // empty list is offered greyed.
    if (records::CapturesFiles(category->Kind))
        items.push_back({kShowCaptured, L"Erfasste Dateien anzeigen …", !category->Files.empty()});
    items.push_back({kShowSkipped, L"Übersprungene Einträge anzeigen …", !category->Skipped.empty()});
    switch (win::ShowPopupMenu({owner_.window(), at, items})) {
    case kShowCaptured:
        ShowCaptured(row);
        break;
    case kShowSkipped:
        ShowSkipped(row);
        break;
    }
}

void CategoryRows::ShowCaptured(int row) {
    const records::CleanupCategory* category = AnalysedRecord(row);
    if (category && records::CapturesFiles(category->Kind) && !category->Files.empty())
        ShowListing(analysis::CategoryListing::Captured(*category));
}

void CategoryRows::ShowSkipped(int row) {
    const records::CleanupCategory* category = AnalysedRecord(row);
    if (category && !category->Skipped.empty())
        ShowListing(analysis::CategoryListing::Skipped(*category, category->Skipped));
}

void CategoryRows::ShowListing(analysis::CategoryListing listing) {
    EntryListWindow window(owner_.window(), listing, listing.Caption());
    window.ShowModal();
}

} // namespace app
