#include "analysis/CategoryListing.h"

#include "fs/FormatSize.h"

#include <numeric>

namespace analysis {

using records::CleanupCategory;
using records::LogicalSize;
using records::ScannedFile;
using records::SkippedEntry;
using records::SkipReasonText;

namespace {

std::wstring CountText(size_t count, const wchar_t* one, const wchar_t* many) {
    return std::to_wstring(count) + L" " + (count == 1 ? one : many);
}

} // namespace

CategoryListing CategoryListing::Captured(const CleanupCategory& category) {
    CategoryListing listing;
    listing.columns_ = {ListingColumn::Path, ListingColumn::Size};
    listing.rows_.reserve(category.Files.size());
    std::uint64_t total = 0;
    for (const ScannedFile& file : category.Files) {
        const std::uint64_t size = LogicalSize(file.Info);
        listing.rows_.push_back({&file.Path, size, true, nullptr});
        total += size;
    }
    listing.caption_ = L"Erfasste Dateien: " + category.Name + L" – " +
                       CountText(listing.rows_.size(), L"Datei", L"Dateien") + L", " + fs::FormatSize(total);
    listing.NumberRows();
    return listing;
}

CategoryListing CategoryListing::Skipped(const CleanupCategory& category, const std::vector<SkippedEntry>& skipped) {
    CategoryListing listing;
    listing.columns_ = {ListingColumn::Path, ListingColumn::Size, ListingColumn::Reason};
    listing.rows_.reserve(skipped.size());
    std::uint64_t total = 0;
    for (const SkippedEntry& entry : skipped) {
        listing.rows_.push_back({&entry.Path, entry.Size.value_or(0), entry.Size.has_value(), &entry});
        total += entry.Size.value_or(0);
    }
    listing.caption_ = L"Übersprungene Einträge: " + category.Name + L" – " +
                       CountText(listing.rows_.size(), L"Eintrag", L"Einträge") + L", " + fs::FormatSize(total);
    listing.NumberRows();
    return listing;
}

const wchar_t* CategoryListing::ColumnCaption(ListingColumn column) {
    switch (column) {
    case ListingColumn::Path:
        return L"Pfad";
    case ListingColumn::Size:
        return L"Größe";
    case ListingColumn::Reason:
        return L"Grund";
    }
    return L"";
}

void CategoryListing::NumberRows() {
    order_.resize(rows_.size());
    std::iota(order_.begin(), order_.end(), size_t{0});
}

std::wstring CategoryListing::CellText(size_t row, size_t column) const {
    if (row >= order_.size() || column >= columns_.size()) return {};
    const Row& shown = rows_[order_[row]];
    switch (columns_[column]) {
    case ListingColumn::Path:
        return *shown.path;
    case ListingColumn::Size:
        return shown.sizeKnown ? fs::FormatSize(shown.size) : std::wstring();
    case ListingColumn::Reason:
        return shown.skipped ? SkipReasonText(*shown.skipped) : std::wstring();
    }
    return {};
}

void CategoryListing::ClickColumn(size_t column) {
    if (column >= columns_.size()) return;
    const int index = static_cast<int>(column);
    SortBy(fs::AfterHeaderClick(sort_, index, columns_[column] == ListingColumn::Size));
}

const std::vector<std::uint32_t>& CategoryListing::RanksOf(ListingColumn column) {
    std::vector<std::uint32_t>& ranks = column == ListingColumn::Path ? pathRanks_ : reasonRanks_;
    if (ranks.size() != rows_.size()) {
        ranks = fs::DisplayRanks(rows_.size(), [&](size_t i) {
            return column == ListingColumn::Path ? *rows_[i].path : SkipReasonText(*rows_[i].skipped);
        });
    }
    return ranks;
}

void CategoryListing::SortBy(fs::ColumnSort order) {
    if (order.column < 0 || static_cast<size_t>(order.column) >= columns_.size()) {
        NumberRows();
        sort_ = {};
        return;
    }
    sort_ = order;
    const ListingColumn column = columns_[static_cast<size_t>(order.column)];
    if (column == ListingColumn::Size) {
        // An unknown size sorts below every known one.
        fs::StableSortPositions(
            order_, [&](size_t i) { return std::make_pair(rows_[i].sizeKnown, rows_[i].size); }, order.descending);
        return;
    }
    const std::vector<std::uint32_t>& ranks = RanksOf(column);
    fs::StableSortPositions(
        order_, [&](size_t i) { return ranks[i]; }, order.descending);
}

} // namespace analysis
