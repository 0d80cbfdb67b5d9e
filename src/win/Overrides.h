#pragma once
// The test seam of the operations layer: a set override answers for the real call when it returns a value, and
// falls through on nullopt.
#include "win/Clipboard.h"
#include "win/Clock.h"
#include "win/Dialogs.h"
#include "win/Display.h"
#include "win/Drives.h"
#include "win/Environment.h"
#include "win/Files.h"
#include "win/Shell.h"

#include <functional>
#include <optional>
#include <string>

namespace win {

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
