#pragma once
// What one category's analysis captured and what it skipped, as rows for the two list windows: the rows
// refer to the analysis's own records (nothing is copied, no file is touched), sorted by the column the user
// clicks.
#include "fs/DisplayOrder.h"
#include "records/CleanupCategory.h"

#include <windows.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace analysis {

enum class ListingColumn { Path, Size, Reason };

// The rows of one window. It refers to the category's Files or to the skipped entries given, which must
// neither change nor move while it lives (the window is modal, and no operation runs meanwhile).
class CategoryListing {
public:
    // The captured files in the order the scan met them; columns "Pfad", "Größe".
    static CategoryListing Captured(const records::CleanupCategory& category);
    // The skipped entries in the order the scan met them; columns "Pfad", "Größe", "Grund".
    static CategoryListing Skipped(const records::CleanupCategory& category,
                                   const std::vector<records::SkippedEntry>& skipped);

    // "Erfasste Dateien: <Name> – <n> Dateien, <size>" or "Übersprungene Einträge: <Name> – <n> Einträge,
    // <size>" (the sizes known of the skipped entries), singular for one.
    const std::wstring& Caption() const { return caption_; }
    const std::vector<ListingColumn>& Columns() const { return columns_; }
    static const wchar_t* ColumnCaption(ListingColumn column);
    // The size column is right-aligned.
    static bool IsRightAligned(ListingColumn column) { return column == ListingColumn::Size; }

    size_t RowCount() const { return order_.size(); }
    // The text of a cell in the current order; empty for a size that is not known or a column out of range.
    std::wstring CellText(size_t row, size_t column) const;
    const std::wstring& PathAt(size_t row) const { return *rows_[order_[row]].path; }

    fs::ColumnSort Sort() const { return sort_; }
    // A click on a column header: the same column reverses; sizes start largest first, texts from A to Z.
    void ClickColumn(size_t column);
    // Sorts stably by the column (sizes by bytes, unknown sizes first when ascending; paths and reasons in
    // Windows' own order); column -1 restores the scan's order.
    void SortBy(fs::ColumnSort order);

private:
    struct Row {
        const std::wstring* path = nullptr;
        std::uint64_t size = 0;
        bool sizeKnown = false;
        const records::SkippedEntry* skipped = nullptr; // only in the skipped entries' window
    };

    CategoryListing() = default;
    void NumberRows();
    const std::vector<std::uint32_t>& RanksOf(ListingColumn column);

    std::wstring caption_;
    std::vector<ListingColumn> columns_;
    std::vector<Row> rows_;
    std::vector<size_t> order_; // positions in rows_, in the order shown
    fs::ColumnSort sort_;
    // The rows' places in Windows' order of a text column, made at its first sort and kept for the clicks after.
    std::vector<std::uint32_t> pathRanks_, reasonRanks_;
};

} // namespace analysis
