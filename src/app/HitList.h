#pragma once
// The finder's result list: its rows (the last search's hits, in the order the user chose) and what the user
// does with them beyond the buttons: sort by a header, the context menu, copy a path, save the list, and the
// windows of the last search's folder sizes and of the entries it left out.
#include "app/ListOwner.h"
#include "finder/HitTable.h"
#include "ui/Controls.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

class HitList {
public:
    // Over the list and the last search (its hits and its folder tree); openLocation is what "Speicherort im
    // Explorer öffnen" does.
    HitList(ui::ListView& list, const finder::SearchState& search, ListOwner owner, std::function<void()> openLocation);

    // What the list shows.
    ui::TableModel& Table() { return table_; }
    // A new search starts: no rows, and the arrow of a new search's order.
    void NewSearch();
    // The search has sorted its hits largest first: they are the rows.
    void ShowHits();
    // The search has ended, however (its summary is shown): from now on the menu offers its windows.
    void SearchEnded();

    // A click on a column header: sorts the hits by that column (again: the other way round); the selected hit
    // stays selected, wherever the sort puts it.
    void ColumnClick(int column);
    // The context menu once a search has ended, on a hit or (row -1) off the hits: then the items that act on
    // one hit are greyed, and "Liste speichern …" when there is no hit at all.
    void ContextMenu(int row, POINT at);
    // The selected hit's full path onto the clipboard.
    void CopyPath();
    // Every hit in the list's order as a CSV file the user names.
    void SaveList();
    // "Ordnergrößen anzeigen …": the window of the last search's folder sizes (no tree: nothing).
    void ShowFolderSizes();
    // "Ausgelassene Einträge anzeigen …": the entry-list window over the last search's skips (none: nothing).
    void ShowSkips();
    // The full path of the selected row as the list shows it (its "Vollständiger Pfad" cell, read through the
    // control); empty when no row is selected.
    std::wstring SelectedPath() const;

private:
    ui::ListView& list_;
    const finder::SearchState& search_;
    finder::HitTable table_;
    ListOwner owner_;
    std::function<void()> openLocation_;
    // False until the first search has ended, and while one runs.
    bool searchEnded_ = false;
    // The folders the hit list and the folder list were last saved to in this run (where their save dialogs open
    // next); empty until then.
    std::wstring exportFolder_;
    std::wstring folderExportFolder_;
};

} // namespace app
