#pragma once
// The order in which Windows itself shows names (digits as numbers, case ignored, the user's locale), and the
// column sort state of a list whose header the user clicks.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fs {

// CompareStringEx with the user's locale, SORT_DIGITSASNUMBERS and NORM_IGNORECASE: below 0, 0 or above 0.
// "file2" comes before "file10", "apple" before "Zebra".
int CompareDisplayText(std::wstring_view a, std::wstring_view b);

// The sort key of a text under the same rules (LCMapStringEx, LCMAP_SORTKEY): two keys compared byte by byte
// order as CompareDisplayText orders their texts. A sort of n texts then costs n key calls instead of about
// n log n comparisons of two texts each (under Wine one comparison costs about 2 microseconds).
std::string DisplaySortKey(std::wstring_view text);

// The place of each of count texts in that order, texts that compare equal sharing one: sorting by these
// ranks sorts by the texts at the cost of integers, so a list keeps them for every further click. Made
// with one sort key per text.
std::vector<std::uint32_t> DisplayRanks(size_t count, const std::function<std::wstring(size_t)>& textOf);

// Which column a list is sorted by, and which way; column -1 is the list's own order (no arrow).
struct ColumnSort {
    int column = -1;
    bool descending = false;
    bool operator==(const ColumnSort&) const = default;
};

// After a click on a column header: the same column again reverses the direction, another column starts
// descending when startDescending is set, else ascending.
ColumnSort AfterHeaderClick(ColumnSort current, int column, bool startDescending);

// Sorts positions (indices into the caller's rows) by the key keyOf gives for each; equal keys keep their
// order, in either direction.
template <typename KeyOf> void StableSortPositions(std::vector<size_t>& positions, KeyOf keyOf, bool descending) {
    if (descending)
        std::stable_sort(positions.begin(), positions.end(), [&](size_t a, size_t b) { return keyOf(b) < keyOf(a); });
    else
        std::stable_sort(positions.begin(), positions.end(), [&](size_t a, size_t b) { return keyOf(a) < keyOf(b); });
}

} // namespace fs
