#pragma once
// The order of the large-file hits when the user sorts the result list by one of its columns.
#include "finder/LargeFileSearch.h"
#include "fs/DisplayOrder.h"

#include <vector>

namespace finder {

// The result list's columns, in their order: "Dateigröße", "Dateiname", "Vollständiger Pfad".
inline constexpr int kSizeColumn = 0;
inline constexpr int kNameColumn = 1;
inline constexpr int kPathColumn = 2;

// Every search lists its hits largest first, the arrow on the size column pointing down.
inline constexpr fs::ColumnSort kNewSearchOrder{kSizeColumn, true};

// The order after a click on a column header: the same column reverses; the size column starts largest
// first, the name and path columns from A to Z.
fs::ColumnSort ClickHitColumn(fs::ColumnSort current, int column);

// Sorts the hits by the column, stably: sizes by their bytes, names (the text after the last backslash) and
// paths in Windows' own order (fs::CompareDisplayText). Equal keys keep their order. Any other column leaves the
// hits as they are.
void SortHits(std::vector<LargeFileHit>& hits, fs::ColumnSort order);

} // namespace finder
