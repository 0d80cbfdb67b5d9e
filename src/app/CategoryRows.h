#pragma once
// The rows of the category list: one per record (its texts come from analysis::CategoryTable), and the menu of
// an analysed row with the windows of what its analysis captured and what it skipped.
#include "analysis/CategoryTable.h"
#include "app/ListOwner.h"
#include "records/CleanupCategory.h"
#include "ui/Controls.h"

#include <string>
#include <vector>

namespace analysis {
class CategoryListing;
} // namespace analysis

namespace app {

class CategoryRows {
public:
    // Over the list and the records, which are its rows in their order.
    CategoryRows(ui::ListView& list, const std::vector<records::CleanupCategory>& categories, ListOwner owner);

    // What the list shows.
    ui::TableModel& Table() { return table_; }
    // The catalogue has added a record: its row, with "--", "--", "Bereit".
    void AddRow();
    // The analysis has examined the row's record: the row shows its figures and the status word.
    void ShowAnalysed(int row, const std::wstring& status);

    // The context menu on a row once it has been analysed.
    void ContextMenu(int row, POINT at);
    // The modal windows of one analysed row: what its analysis captured, and what it skipped.
    void ShowCaptured(int row);
    void ShowSkipped(int row);

private:
    // The row's record once it has been analysed and while no operation runs; null otherwise.
    const records::CleanupCategory* AnalysedRecord(int row) const;
    void ShowListing(analysis::CategoryListing listing);

    ui::ListView& list_;
    const std::vector<records::CleanupCategory>& categories_;
    analysis::CategoryTable table_;
    ListOwner owner_;
};

} // namespace app
