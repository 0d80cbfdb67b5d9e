#include "app/HitList.h"

#include "app/CsvSave.h"
#include "app/EntryListWindow.h"
#include "app/FolderSizesWindow.h"
#include "finder/HitExport.h"
#include "finder/SkipTable.h"
#include "ui/Application.h"
#include "win/Clipboard.h"
#include "win/Dialogs.h"

#include <optional>

namespace app {

namespace {

enum MenuCommand : int {
    kOpenLocation = 1,
    kCopyPath,
    kSaveList,
    kFolderSizes,
    kSkips,
};

} // namespace

HitList::HitList(ui::ListView& list, const finder::SearchState& search, ListOwner owner,
                 std::function<void()> openLocation)
    : list_(list), search_(search), table_(search.Hits), owner_(std::move(owner)),
      openLocation_(std::move(openLocation)) {}

void HitList::NewSearch() {
    searchEnded_ = false;
    table_.Show();
    const ui::ColumnSort sort = table_.Sort();
    list_.SetSortArrow(sort.column, sort.descending);
}

void HitList::ShowHits() {
    table_.Show();
    list_.ShowRows();
}

void HitList::SearchEnded() {
    searchEnded_ = true;
}

void HitList::ColumnClick(int column) {
    if (owner_.busy()) return;
    const std::optional<size_t> selected = table_.HitIndex(list_.SelectedIndex());
    list_.SortByColumn(column);
    if (!selected) return;
    const int row = table_.RowOfHit(*selected);
    list_.SetSelectedIndex(row);
    list_.ShowRow(row);
}

void HitList::ContextMenu(int row, POINT at) {
    if (owner_.busy() || !searchEnded_) return;
    // Off the hits the menu still offers the search's own windows; the items of one hit stay greyed rather than
    // going, so that every item keeps its place and says what a click on a hit would offer.
    const bool onHit = row >= 0 && row < list_.Count();
    if (onHit) list_.SetSelectedIndex(row);
    const int picked =
        win::ShowPopupMenu({owner_.window(),
                            at,
                            {{kOpenLocation, L"Speicherort im Explorer öffnen", onHit},
                             {kCopyPath, L"Pfad kopieren", onHit},
                             {kSaveList, L"Liste speichern …", list_.Count() > 0},
                             {kFolderSizes, L"Ordnergrößen anzeigen …"},
                             {kSkips, L"Ausgelassene Einträge anzeigen …", !search_.Folders.Skips().empty()}}});
    switch (picked) {
    case kOpenLocation:
        openLocation_();
        break;
    case kCopyPath:
        CopyPath();
        break;
    case kSaveList:
        SaveList();
        break;
    case kFolderSizes:
        ShowFolderSizes();
        break;
    case kSkips:
        ShowSkips();
        break;
    }
}

void HitList::CopyPath() {
    if (owner_.busy()) return;
    // The path as the list shows it, read as "Speicherort im Explorer öffnen" reads it.
    const std::wstring path = SelectedPath();
    if (path.empty()) return;
    if (!win::SetClipboardText(owner_.window(), path))
        ui::ShowMessage(L"Der Pfad konnte nicht in die Zwischenablage kopiert werden.");
}

void HitList::SaveList() {
    if (owner_.busy()) return;
    SaveCsvList(owner_.window(), finder::DefaultExportFileName(), exportFolder_,
                [this](const std::wstring& target) { return finder::ExportHits(table_.InOrder(), target); });
}

void HitList::ShowFolderSizes() {
    if (owner_.busy() || search_.Folders.Empty()) return;
    FolderSizesWindow window(owner_.window(), search_.Folders, folderExportFolder_);
    window.ShowModal();
}

void HitList::ShowSkips() {
    if (owner_.busy() || !searchEnded_ || search_.Folders.Skips().empty()) return;
    finder::SkipTable skips(search_.Folders);
    EntryListWindow window(owner_.window(), skips, skips.Caption());
    window.ShowModal();
}

std::wstring HitList::SelectedPath() const {
    return list_.Cell(list_.SelectedIndex(), finder::kPathColumn);
}

} // namespace app
