// The result lists' actions: the finder list's sort, open, copy and save, and the category rows' windows of
// what an analysis captured and skipped. None of them acts while an operation runs.
#include "app/EntryListWindow.h"
#include "app/MainForm.h"

#include "analysis/CategoryListing.h"
#include "finder/HitExport.h"
#include "finder/HitOrder.h"
#include "finder/OpenLocation.h"
#include "ui/Application.h"
#include "win/Clipboard.h"
#include "win/Dialogs.h"
#include "win/Shell.h"

#include <algorithm>

namespace {

enum MenuCommand : int {
    kOpenLocation = 1,
    kCopyPath,
    kSaveList,
    kShowCaptured,
    kShowSkipped,
};

} // namespace

void TForm1::LargeResultsColumnClick(int column) {
    if (FBusy) return;
    std::vector<finder::LargeFileHit>& hits = FLastSearch.Hits;
    // The selected hit stays selected, wherever the sort puts it.
    const int selected = LargeResults.SelectedIndex();
    const std::wstring selectedPath =
        selected >= 0 && static_cast<size_t>(selected) < hits.size() ? hits[static_cast<size_t>(selected)].Path : L"";
    FHitOrder = finder::ClickHitColumn(FHitOrder, column);
    finder::SortHits(hits, FHitOrder);
    LargeResults.SetSortArrow(FHitOrder.column, FHitOrder.descending);
    if (!selectedPath.empty()) {
        auto found = std::find_if(hits.begin(), hits.end(),
                                  [&](const finder::LargeFileHit& hit) { return hit.Path == selectedPath; });
        const int row = static_cast<int>(found - hits.begin());
        LargeResults.SetSelectedIndex(row);
        LargeResults.ShowRow(row);
    }
    LargeResults.RedrawRows();
}

void TForm1::LargeResultsContextMenu(int row, POINT at) {
    if (FBusy || row < 0 || row >= LargeResults.Count()) return;
    LargeResults.SetSelectedIndex(row);
    const int picked = win::ShowPopupMenu({Handle(),
                                           at,
                                           {{kOpenLocation, L"Speicherort im Explorer öffnen"},
                                            {kCopyPath, L"Pfad kopieren"},
                                            {kSaveList, L"Liste speichern …"}}});
    switch (picked) {
    case kOpenLocation:
        OpenFolderClick();
        break;
    case kCopyPath:
        CopyPathClick();
        break;
    case kSaveList:
        SaveListClick();
        break;
    }
}

void TForm1::CopyPathClick() {
    if (FBusy) return;
    // The path as the list shows it, read as "Speicherort im Explorer öffnen" reads it.
    const std::wstring path = SelectedHitPath();
    if (path.empty()) return;
    if (!win::SetClipboardText(Handle(), path))
        ui::ShowMessage(L"Der Pfad konnte nicht in die Zwischenablage kopiert werden.");
}

void TForm1::SaveListClick() {
    if (FBusy) return;
    // The dialog opens in the user's documents, later where the list last went in this run.
    const std::wstring start = FExportFolder.empty() ? win::DocumentsFolder() : FExportFolder;
    const std::wstring target = win::AskSaveCsvPath(Handle(), finder::DefaultExportFileName(), start);
    if (target.empty()) return;
    FExportFolder = finder::HitFolder(target);
    const finder::ExportResult result = finder::ExportHits(FLastSearch.Hits, target);
    if (!result.Written) ui::ShowMessage(finder::ExportFailureMessage(target, result));
}

bool TForm1::RowAnalysed(int row) const {
    return row >= 0 && static_cast<size_t>(row) < FCategories.size() &&
           Results.SubItem(row, kStatusColumn) != kNotYetAnalysed;
}

void TForm1::ResultsContextMenu(int row, POINT at) {
    if (FBusy || !RowAnalysed(row)) return;
    const records::CleanupCategory& category = FCategories[static_cast<size_t>(row)];
    std::vector<win::MenuItem> items;
    // The recycle bin is queried as a whole: it has no captured files of its own. A window that would show an
    // empty list is offered greyed.
    if (records::CapturesFiles(category.Kind))
        items.push_back({kShowCaptured, L"Erfasste Dateien anzeigen …", !category.Files.empty()});
    items.push_back({kShowSkipped, L"Übersprungene Einträge anzeigen …", !category.Skipped.empty()});
    switch (win::ShowPopupMenu({Handle(), at, items})) {
    case kShowCaptured:
        ShowCapturedFiles(row);
        break;
    case kShowSkipped:
        ShowSkippedEntries(row);
        break;
    }
}

void TForm1::ShowCapturedFiles(int row) {
    if (FBusy || !RowAnalysed(row)) return;
    const records::CleanupCategory& category = FCategories[static_cast<size_t>(row)];
    if (records::CapturesFiles(category.Kind) && !category.Files.empty())
        ShowListing(analysis::CategoryListing::Captured(category));
}

void TForm1::ShowSkippedEntries(int row) {
    if (FBusy || !RowAnalysed(row)) return;
    const records::CleanupCategory& category = FCategories[static_cast<size_t>(row)];
    if (!category.Skipped.empty()) ShowListing(analysis::CategoryListing::Skipped(category, category.Skipped));
}

void TForm1::ShowListing(analysis::CategoryListing listing) {
    app::EntryListWindow window(Handle(), listing);
    window.ShowModal();
}
