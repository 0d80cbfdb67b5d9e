#pragma once
// The rows of the category list: one per record, in the catalogue's order, with its name, size, count and
// status; the row's tick is the list's own.
#include "records/CleanupCategory.h"
#include "ui/TableModel.h"

#include <string>
#include <vector>

namespace analysis {

// Refers to the records, which it reads whenever a row is shown. A record that has not been analysed shows
// "--", "--", "Bereit"; an analysed one its figures and the status word its analysis gave it.
class CategoryTable final : public ui::TableModel {
public:
    explicit CategoryTable(const std::vector<records::CleanupCategory>& categories) : categories_(categories) {}

    // "Kategorie", "Dateigröße", "Einträge", "Status".
    const std::vector<ui::TableColumn>& Columns() const override;
    int RowCount() const override { return static_cast<int>(categories_.size()); }
    std::wstring CellText(int row, int column) const override;
    // The size column's bars: an analysed row's bytes as a share of all analysed rows' bytes (none while
    // those are 0, and none for a row not yet analysed).
    bool HasBars() const override { return true; }
    double BarShare(int row, int column) const override;

    // The status word of the row's analysis ("Analysiert", "Abgebrochen", ...), shown once the record is analysed.
    void SetStatus(int row, const std::wstring& status);

private:
    const std::vector<records::CleanupCategory>& categories_;
    std::vector<std::wstring> statuses_; // by row; grows as rows are given one
};

} // namespace analysis
