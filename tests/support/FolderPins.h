#pragma once
// Whether a path's folders are pinned right now: held open by a handle that does not share their deletion, so
// that none of them can be renamed or removed (Wine enforces that share mode on opens, though not on renames).
#include <windows.h>

#include <string>
#include <vector>

namespace fixture {

// The folders of a drive path from the first level below the root down to the folder itself.
inline std::vector<std::wstring> FoldersDownTo(const std::wstring& folder) {
    std::vector<std::wstring> folders;
    for (size_t i = 3; i <= folder.size(); ++i)
        if (i == folder.size() || folder[i] == L'\\') folders.push_back(folder.substr(0, i));
    return folders;
}

// True when an open for deletion, sharing everything, is refused as a sharing violation: some handle on the
// folder does not share its deletion. Raw calls, so that the operations layer's test hooks see nothing of it.
inline bool IsPinned(const std::wstring& folder) {
    HANDLE probe =
        ::CreateFileW(folder.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// Every folder down to this one pinned.
inline bool AllPinned(const std::wstring& folder) {
    for (const std::wstring& level : FoldersDownTo(folder))
        if (!IsPinned(level)) return false;
    return true;
}

// None of them pinned.
inline bool NonePinned(const std::wstring& folder) {
    for (const std::wstring& level : FoldersDownTo(folder))
        if (IsPinned(level)) return false;
    return true;
}

} // namespace fixture
