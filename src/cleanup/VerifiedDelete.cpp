#include "cleanup/VerifiedDelete.h"

#include "fs/FileRules.h"
#include "fs/OpenedAt.h"
#include "fs/WinOps.h"
#include "records/SkippedEntry.h"

namespace cleanup {

using records::ScannedFile;

namespace {

constexpr DWORD kFolderShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
// Backup semantics to open a directory at all; the reparse-point flag so a link is opened, not followed.
constexpr DWORD kFolderFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
// No sharing: while the handle is open nobody else can read, write, rename or delete the file.
constexpr DWORD kFileAccess = DELETE | FILE_READ_ATTRIBUTES;
constexpr DWORD kFileShare = 0;
// Deliberately without backup semantics, so a directory under the file's name cannot be opened.
constexpr DWORD kFileFlags = FILE_FLAG_OPEN_REPARSE_POINT;

// "X:\" followed by at least one folder before the file name; a file in a drive root or a UNC path fails.
bool HasFolderBelowDriveRoot(const std::wstring& path) {
    if (path.size() < 4 || path[1] != L':' || path[2] != L'\\') return false;
    size_t lastBackslash = path.rfind(L'\\');
    return lastBackslash != std::wstring::npos && lastBackslash >= 3;
}

bool PinFolder(PinnedFolders& folders, const std::wstring& folder) {
    win::OpenResult opened = win::CreateFile(folder, FILE_READ_ATTRIBUTES, kFolderShare, OPEN_EXISTING, kFolderFlags);
    if (!opened.file) return false;
    // Into the list before anything else can fail, so the list closes it on every way out.
    folders.Add(std::move(opened.file));
    BY_HANDLE_FILE_INFORMATION info;
    if (!win::GetFileInformation(folders.Last(), info)) return false;
    return fs::IsPlainDirectory(info.dwFileAttributes);
}

bool SameFileTime(const FILETIME& a, const FILETIME& b) {
    return ::CompareFileTime(&a, &b) == 0;
}

bool IsSameFile(const BY_HANDLE_FILE_INFORMATION& fresh, const BY_HANDLE_FILE_INFORMATION& snapshot) {
    return fresh.dwVolumeSerialNumber == snapshot.dwVolumeSerialNumber &&
           fresh.nFileIndexHigh == snapshot.nFileIndexHigh && fresh.nFileIndexLow == snapshot.nFileIndexLow &&
           fresh.nFileSizeHigh == snapshot.nFileSizeHigh && fresh.nFileSizeLow == snapshot.nFileSizeLow &&
           SameFileTime(fresh.ftLastWriteTime, snapshot.ftLastWriteTime) &&
           SameFileTime(fresh.ftCreationTime, snapshot.ftCreationTime);
}

// The attribute and link tests judge the fresh values; the snapshot's own ones are not compared.
bool IsStillDeletable(const win::FileHandle& file, const ScannedFile& captured) {
    BY_HANDLE_FILE_INFORMATION fresh;
    if (!win::GetFileInformation(file, fresh)) return false;
    // The scanner's refusal rule, on the fresh values.
    if (records::RefusalOf(fresh)) return false;
    return IsSameFile(fresh, captured.Info) && fs::IsOpenedAt(file, captured.Path);
}

} // namespace

void PinnedFolders::CloseAll() noexcept {
    for (win::FileHandle& folder : folders_)
        folder.reset();
    folders_.clear();
}

bool PinParentFolders(PinnedFolders& folders, const ScannedFile& file) {
    const std::wstring& path = file.Path;
    if (!HasFolderBelowDriveRoot(path)) return false;
    if (win::GetDriveType(path.substr(0, 3)) != DRIVE_FIXED) return false;
    size_t lastBackslash = path.rfind(L'\\');
    // Every backslash after the root's one ends a folder: for X:\A\B\f the folders are X:\A and X:\A\B.
    for (size_t i = 3; i <= lastBackslash; ++i) {
        if (path[i] != L'\\') continue;
        if (!PinFolder(folders, path.substr(0, i))) return false;
    }
    return true;
}

bool DeleteCapturedFile(const ScannedFile& file) {
    PinnedFolders folders;
    if (!PinParentFolders(folders, file)) return false;
    win::OpenResult opened = win::CreateFile(file.Path, kFileAccess, kFileShare, OPEN_EXISTING, kFileFlags);
    if (!opened.file) return false;
    // The tests and the deletion use the same handle, so the object that passed is the object deleted.
    bool deleted = IsStillDeletable(opened.file, file) && win::SetDeleteDisposition(opened.file);
    // The marked file vanishes here, while its folders are still pinned; they close after it.
    opened.file.reset();
    return deleted;
}

} // namespace cleanup
