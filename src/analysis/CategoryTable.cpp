#include "analysis/CategoryTable.h"

#include "fs/FormatSize.h"

#include <cstdint>

namespace analysis {

namespace {

enum class CategoryColumn { Name, Size, Count, Status };

const std::vector<ui::TableColumn> kColumns = {
    {L"Kategorie", 320}, {L"Dateigröße", 125}, {L"Einträge", 105}, {L"Status", 260}};

constexpr wchar_t kNoFigure[] = L"--";
constexpr wchar_t kNotYetAnalysed[] = L"Bereit";

} // namespace

const std::vector<ui::TableColumn>& CategoryTable::Columns() const {
    return kColumns;
}

std::wstring CategoryTable::CellText(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || static_cast<size_t>(column) >= kColumns.size()) return {};
    const records::CleanupCategory& category = categories_[static_cast<size_t>(row)];
    const bool analysed = category.Analysed;
    switch (static_cast<CategoryColumn>(column)) {
    case CategoryColumn::Name:
        return category.Name;
    case CategoryColumn::Size:
        return analysed ? fs::FormatSize(category.TotalBytes) : kNoFigure;
    case CategoryColumn::Count:
        return analysed ? fs::DecimalText(category.FileCount) : kNoFigure;
    case CategoryColumn::Status:
        return analysed && static_cast<size_t>(row) < statuses_.size() ? statuses_[static_cast<size_t>(row)]
                                                                       : kNotYetAnalysed;
    }
    return {};
}

double CategoryTable::BarShare(int row, int column) const {
    if (row < 0 || row >= RowCount() || column != static_cast<int>(CategoryColumn::Size)) return -1;
    const records::CleanupCategory& category = categories_[static_cast<size_t>(row)];
    if (!category.Analysed) return -1;
    // The analysis's total as its status line counts it: every analysed record's bytes.
    std::uint64_t total = 0;
    for (const records::CleanupCategory& each : categories_)
        if (each.Analysed) total += each.TotalBytes;
    if (total == 0) return -1;
    return static_cast<double>(category.TotalBytes) / static_cast<double>(total);
}

void CategoryTable::SetStatus(int row, const std::wstring& status) {
    if (row < 0) return;
    if (statuses_.size() <= static_cast<size_t>(row)) statuses_.resize(static_cast<size_t>(row) + 1);
    statuses_[static_cast<size_t>(row)] = status;
}

} // namespace analysis
