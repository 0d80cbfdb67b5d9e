/*
 * Sorts the hits themselves, not a view of them. Sizes are compared directly; names and paths are
 * ranked first, then positions are sorted by rank and the hits moved into place.
 */
#include "finder/HitOrder.h"

#include <numeric>

namespace finder {

fs::ColumnSort ClickHitColumn(fs::ColumnSort current, int column) {
    return fs::AfterHeaderClick(current, column, column == kSizeColumn);
}

void SortHits(std::vector<LargeFileHit>& hits, fs::ColumnSort order) {
    if (order.column == kSizeColumn) {
        if (order.descending)
            std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.Size > b.Size; });
        else
            std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.Size < b.Size; });
        return;
    }
    if (order.column != kNameColumn && order.column != kPathColumn) return;

    // Ranking once per hit leaves only integers to compare during the sort.
    const std::vector<std::uint32_t> ranks = fs::DisplayRanks(
        hits.size(), [&](size_t i) { return order.column == kNameColumn ? FileNameOf(hits[i].Path) : hits[i].Path; });
    std::vector<size_t> positions(hits.size());
    std::iota(positions.begin(), positions.end(), size_t{0});
    fs::StableSortPositions(
        positions, [&](size_t i) { return ranks[i]; }, order.descending);

    // Positions 2, 0, 1 put the third hit first. Each position occurs once, so no hit is moved
    // from twice.
    std::vector<LargeFileHit> sorted;
    sorted.reserve(hits.size());
    for (size_t i : positions)
        sorted.push_back(std::move(hits[i]));
    hits = std::move(sorted);
}

} // namespace finder
