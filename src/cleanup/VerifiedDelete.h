#pragma once
// Deletion of a captured file only while it provably is still the file the analysis saw.
#include "fs/PinnedFolders.h"
#include "records/CleanupCategory.h"

namespace cleanup {

// The open folder handles of one deletion attempt, top-most folder first. Keeping them open stops the
// folders on the path from being swapped for links between their check and the file's deletion.
using fs::PinnedFolders;

// Opens and checks every folder from the first level below the drive root down to the file's own folder
// (PinnedFolders::PinPath), on a fixed drive only. On false, folders still holds what was opened so far; its
// destruction closes it.
bool PinParentFolders(PinnedFolders& folders, const records::ScannedFile& file);

// True only when the file was still the captured one and has been deleted; false leaves it untouched.
bool DeleteCapturedFile(const records::ScannedFile& file);

} // namespace cleanup
