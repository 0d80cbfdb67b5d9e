#pragma once
// The one layer through which the program reaches Windows drive, file-system and shell operations.
// Each call falls through to the real Windows call unless a test has installed an override for it.
#include "fs/Handles.h"

#include <shellapi.h>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace win {

// Environment variable as a program setting: empty when unset, empty, or longer than 32767 characters.
std::wstring EnvironmentVariable(const wchar_t* name);

// The Windows folder; empty unless the query returns a length from 1 to 259.
std::wstring WindowsDirectory();

struct DiskSpace {
    ULONGLONG availableToCaller = 0;
    ULONGLONG totalBytes = 0;
    ULONGLONG totalFreeBytes = 0;
};
bool GetDiskFreeSpace(const std::wstring& root, DiskSpace& space);

DWORD GetLogicalDrives();
UINT GetDriveType(const std::wstring& root);

struct AttributesResult {
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    DWORD error = ERROR_SUCCESS; // the last error read right after a failed query
};
AttributesResult GetFileAttributes(const std::wstring& path);

struct FindResult {
    FindHandle find;
    DWORD error = ERROR_SUCCESS;
};
// Starts a listing with the given pattern (a folder joined with "*"); the first entry lands in entry.
FindResult FindFirst(const std::wstring& pattern, WIN32_FIND_DATAW& entry);
// Reads the next entry: ERROR_SUCCESS, or the error that ended the listing (ERROR_NO_MORE_FILES at its end).
DWORD FindNext(const FindHandle& find, WIN32_FIND_DATAW& entry);

struct OpenResult {
    FileHandle file;
    DWORD error = ERROR_SUCCESS;
};
OpenResult CreateFile(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags);

struct InformationResult {
    bool ok = false;
    DWORD error = ERROR_SUCCESS; // for a failed query its error, never ERROR_SUCCESS
    explicit operator bool() const { return ok; }
};
// Zeroes info, then queries it through the handle.
InformationResult GetFileInformation(const FileHandle& file, BY_HANDLE_FILE_INFORMATION& info);
// Marks the opened file for deletion; it vanishes when its handle is closed.
bool SetDeleteDisposition(const FileHandle& file);
// One WriteFile call; true only when every byte was written.
bool WriteAll(const FileHandle& file, const void* bytes, DWORD length);

// The path under which the handle was opened, as the system resolved it, without a "\\?\" prefix
// (GetFinalPathNameByHandleW, FILE_NAME_OPENED); when that query fails (under Wine for every path longer than
// MAX_PATH), the answer of OpenedObjectPath; empty when neither can read the name. Under Wine a path through a
// Linux symlink resolves to the link's target here, which no other query shows.
std::wstring OpenedPath(const FileHandle& file);
// The name OpenedPath reads for the folder at the path, opened for that alone (attributes only, every kind of
// sharing, without following a reparse point) and closed again; empty when it cannot be opened or named. A
// name to compare other opened names with: through a drive letter that is an alias of a folder (subst,
// DefineDosDevice; under Wine two letters on one folder), both come back through the same other letter.
std::wstring OpenedFolderPath(const std::wstring& folder);
// Puts everything written through the handle on the disk (FlushFileBuffers): ERROR_SUCCESS or the error.
DWORD FlushFile(const FileHandle& file);
// Gives the open file (opened with DELETE access) the name target, replacing a file of that name in one step
// (SetFileInformationByHandle, FileRenameInfo): ERROR_SUCCESS or the error; on failure nothing has moved.
DWORD RenameOpenFile(const FileHandle& file, const std::wstring& target);
// The handle's object name (NtQueryObject, ObjectNameInformation) as a DOS path; empty when it cannot be read
// or names no drive letter. Under Wine it resolves Linux symlinks the same way as the query above.
std::wstring OpenedObjectPath(const FileHandle& file);

// Creates the folder and any missing parents; the caller checks the outcome separately.
bool ForceDirectories(const std::wstring& path);

// Lower-cases with the Windows case mapping (CharLowerBuffW).
std::wstring LowerCase(std::wstring_view text);

// Milliseconds since the system started (GetTickCount64): a steady clock for the walks' message dispatch.
ULONGLONG TickCount();

HRESULT QueryRecycleBin(SHQUERYRBINFO& info);
HRESULT EmptyRecycleBin(HWND owner, DWORD flags);
INT_PTR ShellExecute(HWND owner, const wchar_t* verb, const std::wstring& file);

// Puts the text on the clipboard as Unicode text, replacing what was there; false when the clipboard could
// not be opened or the text not handed over.
bool SetClipboardText(HWND owner, const std::wstring& text);

// The user's Documents folder (SHGetKnownFolderPath), named without looking whether it exists; empty when the
// shell cannot name it.
std::wstring DocumentsFolder();

// The standard save dialog (GetSaveFileNameW) for a CSV file, suggesting defaultName, opening in startFolder
// (the dialog's own choice when empty), asking before it overwrites: the chosen path, or empty when the user
// cancelled (or the dialog failed).
std::wstring AskSaveCsvPath(HWND owner, const std::wstring& defaultName, const std::wstring& startFolder);

// The monitor nearest to a point: its whole area, its work area (without task bars) and its DPI.
struct MonitorArea {
    RECT monitor{};
    RECT work{};
    UINT dpi = 96;
};
MonitorArea MonitorAt(POINT point);

// Test seam: a set override answers for the real call when it returns a value, and falls through on nullopt.
// An override that only records its arguments and returns nullopt observes the call.
struct Overrides {
    std::function<std::optional<std::wstring>(const wchar_t* name)> environmentVariable;
    std::function<std::optional<std::wstring>()> windowsDirectory;
    std::function<std::optional<bool>(const std::wstring& root, DiskSpace& space)> getDiskFreeSpace;
    std::function<std::optional<DWORD>()> getLogicalDrives;
    std::function<std::optional<UINT>(const std::wstring& root)> getDriveType;
    std::function<std::optional<AttributesResult>(const std::wstring& path)> getFileAttributes;
    // Returns an error to make the listing fail to start with it.
    std::function<std::optional<DWORD>(const std::wstring& pattern)> findFirst;
    // Told of every listing that started, with its handle (to aim findNext at one folder).
    std::function<void(const std::wstring& pattern, HANDLE find)> onListingStarted;
    // Returns the last error a failing FindNextFileW leaves behind (0 included) to make the raw call fail
    // with it; the layer maps it as it maps the real call's.
    std::function<std::optional<DWORD>(HANDLE find)> findNext;
    // Returns an error to make the open fail with it.
    std::function<std::optional<DWORD>(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                                       DWORD flags)>
        createFile;
    // Told of every successful open, with its handle (to aim the handle overrides at one path).
    std::function<void(const std::wstring& path, HANDLE file)> onFileOpened;
    // Runs after the real query, with the thread's last error set to that query's; may change info and the
    // result. A false answer fails the query with the last error as the override leaves it.
    std::function<std::optional<bool>(HANDLE file, BY_HANDLE_FILE_INFORMATION& info)> getFileInformation;
    std::function<std::optional<bool>(HANDLE file)> setDeleteDisposition;
    std::function<std::optional<bool>(HANDLE file, const void* bytes, DWORD length)> writeAll;
    std::function<std::optional<std::wstring>(HANDLE file)> openedPath;
    std::function<std::optional<std::wstring>(const std::wstring& folder)> openedFolderPath;
    // Return an error to make the call fail with it.
    std::function<std::optional<DWORD>(HANDLE file)> flushFile;
    std::function<std::optional<DWORD>(HANDLE file, const std::wstring& target)> renameOpenFile;
    std::function<std::optional<HRESULT>(SHQUERYRBINFO& info)> queryRecycleBin;
    std::function<std::optional<HRESULT>(HWND owner, DWORD flags)> emptyRecycleBin;
    std::function<std::optional<bool>(HWND owner, const std::wstring& text)> setClipboardText;
    // Answers for the dialog: the chosen path, or empty for a cancel.
    std::function<std::optional<std::wstring>(HWND owner, const std::wstring& defaultName,
                                              const std::wstring& startFolder)>
        askSaveCsvPath;
    std::function<std::optional<MonitorArea>(POINT point)> monitorAt;

    // Below the layer's own handling, in place of the raw calls:
    // told of every entry a listing read (FindFirstFileW, FindNextFileW), which it may change (its attributes);
    std::function<void(WIN32_FIND_DATAW& entry)> onListingEntry;
    // answers for ShellExecuteW with all of its arguments.
    std::function<std::optional<INT_PTR>(HWND owner, const wchar_t* verb, const wchar_t* file,
                                         const wchar_t* parameters, const wchar_t* directory, int show)>
        shellExecuteW;
    std::function<std::optional<ULONGLONG>()> tickCount;
};

Overrides& TestOverrides();

// Installs nothing itself; restores the overrides as they were when it was made.
class ScopedOverrides {
public:
    ScopedOverrides() : saved_(TestOverrides()) {}
    ~ScopedOverrides() { TestOverrides() = saved_; }
    ScopedOverrides(const ScopedOverrides&) = delete;
    ScopedOverrides& operator=(const ScopedOverrides&) = delete;
    Overrides* operator->() { return &TestOverrides(); }

private:
    Overrides saved_;
};

} // namespace win
