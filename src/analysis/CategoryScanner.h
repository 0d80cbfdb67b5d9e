#pragma once
// Fills one category record from the file system: walks its root without following any link, captures
// every file the cleanup may delete later with its file-information snapshot, and counts what it refuses.
#include "analysis/CapturedFiles.h"
#include "core/OperationHost.h"
#include "records/CleanupCategory.h"

namespace analysis {

// Expects the record as the catalogue made it. Dispatches pending window messages through the host after
// every 128 classified entries, after a classified entry that ends 25 ms without a dispatch, and after every
// listed folder; asks for a cancel request right after the dispatches that may raise it, before the walk and
// between folders. captured holds what the analysis has captured so far: a file in it is counted as a skip
// ("bereits erfasst") instead of being captured again, and every file captured here is added to it.
void ScanCategory(records::CleanupCategory& category, core::OperationHost& host, CapturedFiles& captured);

// A category scanned on its own: only its own files count as captured before.
void ScanCategory(records::CleanupCategory& category, core::OperationHost& host);

} // namespace analysis
