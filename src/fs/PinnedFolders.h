#pragma once
// The folders of a path held open while the program works in them, so that none of them can be renamed, removed
// or swapped for a link until they are closed, each checked to be a real folder reached under its own name.
#include "win/Handles.h"

#include <functional>
#include <string>
#include <vector>

namespace fs {

// How the handles hold their folders in place. Both share reading and writing, not deletion.
enum class FolderHold {
    // Attributes access alone, which takes no part in share-mode checks: a folder stays in place while an entry
    // below it is open (Windows renames no folder with open entries). For a caller that opens its entry at once.
    WhileAnEntryIsOpen,
    // Listing access as well: the handle's share mode itself keeps the folder from being renamed or removed.
    ByShareMode,
};

// The open folder handles of one path, top-most folder first.
class PinnedFolders {
public:
    explicit PinnedFolders(FolderHold hold = FolderHold::ByShareMode) : hold_(hold) {}
    ~PinnedFolders() { CloseAll(); }
    PinnedFolders(const PinnedFolders&) = delete;
    PinnedFolders& operator=(const PinnedFolders&) = delete;

    // Told of a folder that does not exist, with the folder above it (pinned already, or the root); answers
    // whether it made the folder, which is then opened like the others.
    using CreateMissing = std::function<bool(const std::wstring& parent, const std::wstring& folder)>;

    // On an empty list: pins every folder of the path from the first level below its root ("X:\" or
    // "\\server\share\") down to folder itself; a root alone pins nothing. The root's opened name is read first
    // (the root itself is not held). False when the path has no such root, or when a folder could not be opened
    // (a missing one not made by createMissing), is not a folder or a link, or was not reached under its
    // parent's opened name followed by its own name; the list then still holds what it opened, until it is
    // closed or destroyed.
    bool PinPath(const std::wstring& folder, const CreateMissing& createMissing = {});

    // The opened name (win::OpenedPath) of the deepest folder pinned, or of the root before the first one: what
    // the opened names of the entries in that folder begin with.
    const std::wstring& OpenedName() const { return openedName_; }
    // Why the last pin failed: the error of the folder's open (ERROR_PATH_NOT_FOUND for a missing folder), or
    // ERROR_SUCCESS when a folder was refused for what it is.
    DWORD OpenError() const { return openError_; }

    // Takes ownership of an open folder handle.
    void Add(win::FileHandle folder) { folders_.push_back(std::move(folder)); }
    const win::FileHandle& Last() const { return folders_.back(); }
    size_t Count() const { return folders_.size(); }
    // Closes the handles in the order they were opened; never throws.
    void CloseAll() noexcept;

private:
    bool PinSubfolder(const std::wstring& name, const CreateMissing& createMissing);
    bool OpenSubfolder(const std::wstring& folder);

    FolderHold hold_;
    std::vector<win::FileHandle> folders_;
    std::wstring path_;       // the deepest folder pinned, as the caller spelled it
    std::wstring openedName_; // its opened name
    DWORD openError_ = ERROR_SUCCESS;
};

} // namespace fs
