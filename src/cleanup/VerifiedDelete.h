#pragma once
// Deletion of a captured file only while it provably is still the file the analysis saw.
#include "fs/Handles.h"
#include "records/CleanupCategory.h"

#include <vector>

namespace cleanup {

// The open folder handles of one deletion attempt, top-most folder first. Keeping them open stops the
// folders on the path from being swapped for links between their check and the file's deletion.
class PinnedFolders {
public:
    PinnedFolders() = default;
    ~PinnedFolders() { CloseAll(); }
    PinnedFolders(const PinnedFolders&) = delete;
    PinnedFolders& operator=(const PinnedFolders&) = delete;

    // Takes ownership of an open folder handle.
    void Add(win::FileHandle folder) { folders_.push_back(std::move(folder)); }
    const win::FileHandle& Last() const { return folders_.back(); }
    size_t Count() const { return folders_.size(); }
    // Closes the handles in the order they were opened; never throws.
    void CloseAll() noexcept;

private:
    std::vector<win::FileHandle> folders_;
};

// Opens and checks every folder from the first level below the drive root down to the file's own folder.
// On false, folders still holds what was opened so far; its destruction closes it.
bool PinParentFolders(PinnedFolders& folders, const records::ScannedFile& file);

// True only when the file was still the captured one and has been deleted; false leaves it untouched.
bool DeleteCapturedFile(const records::ScannedFile& file);

} // namespace cleanup
