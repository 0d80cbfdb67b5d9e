#pragma once
// Fills one category record from the file system: walks its root without following any link, captures
// every file the cleanup may delete later with its file-information snapshot, and counts what it refuses.
#include "analysis/CleanupCategory.h"

#include <functional>

namespace analysis {

// Entries classified between two message dispatches (and once more after every listed folder).
inline constexpr std::uint64_t kEntriesPerDispatch = 128;

// Expects the record as the catalogue made it. processMessages dispatches pending window messages;
// cancelRequested is read right after the dispatches that may set it, before the walk and between folders.
void ScanCategory(CleanupCategory& category, const std::function<void()>& processMessages, const bool& cancelRequested);

} // namespace analysis
