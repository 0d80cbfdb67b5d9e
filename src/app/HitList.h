#pragma once
// The finder's result list: its rows (the last search's hits, in the order the user chose) and what the user
// does with them beyond the buttons: sort by a header, the context menu, copy a path, save the list.
#include "app/ListOwner.h"
#include "finder/HitTable.h"
#include "ui/Controls.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

class HitList {
public:
    // Over the list and the search's hits; openLocation is what "Speicherort im Explorer öffnen" does.
    HitList(ui::ListView& list, const std::vector<finder::LargeFileHit>& hits, ListOwner owner,
            std::function<void()> openLocation);

    // What the list shows.
    ui::TableModel& Table() { return table_; }
    // A new search starts: no rows, and the arrow of a new search's order.
    void NewSearch();
    // The search has sorted its hits largest first: they are the rows.
    void ShowHits();

    // A click on a column header: sorts the hits by that column (again: the other way round); the selected hit
    // stays selected, wherever the sort puts it.
    void ColumnClick(int column);
    // The context menu on a hit (row -1: not on a hit, no menu).
    void ContextMenu(int row, POINT at);
    // The selected hit's full path onto the clipboard.
    void CopyPath();
    // Every hit in the list's order as a CSV file the user names.
    void SaveList();
    // The full path of the selected row as the list shows it (its "Vollständiger Pfad" cell, read through the
    // control); empty when no row is selected.
    std::wstring SelectedPath() const;

private:
    ui::ListView& list_;
    finder::HitTable table_;
    ListOwner owner_;
    std::function<void()> openLocation_;
    // The folder the list was last saved to in this run (where the save dialog opens next); empty until then.
    std::wstring exportFolder_;
};

} // namespace app
