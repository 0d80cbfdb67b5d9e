#pragma once
// The cleanup run without its window: which rows are cleaned, the confirmation, the deletion loop, the summary.
#include "core/OperationHost.h"
#include "records/CleanupCategory.h"

#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

namespace cleanup {

// The ticked rows that have entries, with the question shown before anything is deleted.
struct CleanupSelection {
    std::vector<int> rows; // ascending
    std::wstring confirmation;
    std::uint64_t workTotal = 0; // files of the selected rows, plus 1 for the recycle bin
};

// ticked[i] is the tick of row i; rows past its end count as not ticked.
CleanupSelection SelectForCleanup(const std::vector<records::CleanupCategory>& categories,
                                  const std::vector<bool>& ticked);

struct CleanupOutcome {
    std::uint64_t workDone = 0;
    std::uint64_t deletedCount = 0;
    std::uint64_t deletedBytes = 0; // snapshot sizes of the deleted files
    std::uint64_t skippedCount = 0;
    bool recycleBinEmptied = false;
    std::wstring errorText; // the error that ended the deletion early, if any
};

// Deletes the captured files of the selected rows in row order and empties the recycle bin when its row
// is selected. An error ends the loop early; its message lands in errorText and the counts so far stand.
// The window owns the recycle bin's emptying (host.Owner()).
CleanupOutcome DeleteSelected(const std::vector<records::CleanupCategory>& categories,
                              const CleanupSelection& selection, core::OperationHost& host);

// Progress bar position (0..100) for the work done so far.
int ProgressPosition(std::uint64_t workDone, std::uint64_t workTotal);

std::wstring ComposeCleanupSummary(const CleanupOutcome& outcome, bool cancelled);

// Appends the summary to the cleanup log and returns it with the "Protokoll" line added.
std::wstring WithLogLine(const std::wstring& summary);

} // namespace cleanup
