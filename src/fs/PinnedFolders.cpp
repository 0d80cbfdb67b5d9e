#include "fs/PinnedFolders.h"

#include "fs/FileRules.h"
#include "fs/OpenedAt.h"
#include "fs/SafePath.h"
#include "win/Files.h"

namespace fs {

namespace {

// Without delete sharing: nobody can open the folder to rename or remove it (once the handle takes part).
constexpr DWORD kFolderShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
// Backup semantics to open a directory at all; the reparse-point flag so a link is opened, not followed.
constexpr DWORD kFolderFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;

bool IsDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// The path's root with its backslash: "X:\", or "\\server\share\"; empty for anything else (a relative path,
// "X:" alone, the "\\?\" and "\\.\" forms).
std::wstring RootOf(const std::wstring& path) {
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && path[2] == L'\\') return path.substr(0, 3);
    if (!path.starts_with(L"\\\\") || path.size() < 3 || path[2] == L'?' || path[2] == L'.') return {};
    const size_t serverEnd = path.find(L'\\', 2);
    if (serverEnd == std::wstring::npos || serverEnd == 2 || serverEnd + 1 == path.size()) return {};
    const size_t shareEnd = path.find(L'\\', serverEnd + 1);
    if (shareEnd == serverEnd + 1) return {};
    return shareEnd == std::wstring::npos ? path + L'\\' : path.substr(0, shareEnd + 1);
}

} // namespace

bool PinnedFolders::PinPath(const std::wstring& folder, const CreateMissing& createMissing) {
    const std::wstring root = RootOf(folder);
    if (root.empty()) return false;
    openError_ = ERROR_SUCCESS;
    openedName_ = win::OpenedFolderPath(root);
    if (openedName_.empty()) return false;
    path_ = root;
    // Every backslash after the root ends a folder: below X:\ the path X:\A\B holds the folders A and B.
    size_t start = root.size();
    while (start < folder.size()) {
        size_t end = folder.find(L'\\', start);
        if (end == std::wstring::npos) end = folder.size();
        if (end > start && !PinSubfolder(folder.substr(start, end - start), createMissing)) return false;
        start = end + 1;
    }
    return true;
}

bool PinnedFolders::PinSubfolder(const std::wstring& name, const CreateMissing& createMissing) {
    const std::wstring folder = JoinPath(path_, name);
    if (!OpenSubfolder(folder)) {
        if (openError_ != ERROR_PATH_NOT_FOUND || !createMissing || !createMissing(path_, folder)) return false;
        if (!OpenSubfolder(folder)) return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!win::GetFileInformation(Last(), info) || !IsPlainDirectory(info.dwFileAttributes)) return false;
    // Under Wine a Linux symlink opens as the folder it names; only the name shows where the open went.
    std::wstring openedName = win::OpenedPath(Last());
    if (!NamesEntryOf(openedName, openedName_, name)) return false;
    path_ = folder;
    openedName_ = std::move(openedName);
    return true;
}

// Opens the folder into the list, before anything else can fail, so that the list closes it on every way out.
bool PinnedFolders::OpenSubfolder(const std::wstring& folder) {
    const DWORD access =
        hold_ == FolderHold::ByShareMode ? FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES : FILE_READ_ATTRIBUTES;
    win::OpenResult opened = win::CreateFile(folder, access, kFolderShare, OPEN_EXISTING, kFolderFlags);
    // The last folder of a path missing is a path not found, as for a file below it.
    openError_ = opened.error == ERROR_FILE_NOT_FOUND ? DWORD{ERROR_PATH_NOT_FOUND} : opened.error;
    if (!opened.file) return false;
    Add(std::move(opened.file));
    return true;
}

void PinnedFolders::CloseAll() noexcept {
    for (win::FileHandle& folder : folders_)
        folder.reset();
    folders_.clear();
    path_.clear();
    openedName_.clear();
}

} // namespace fs
