#include "fs/WinOps.h"

#include <shlobj.h>
#include <atomic>
#include <vector>

namespace win {

namespace {

static_assert(sizeof(FILE_DISPOSITION_INFO) == 1, "the disposition record is one byte wide");

std::atomic<long> openHandles{0};

constexpr DWORD kEnvironmentBufferLength = 32768;
constexpr UINT kWindowsDirectoryBufferLength = MAX_PATH;

} // namespace

void NoteHandleOpened() { ++openHandles; }
void NoteHandleClosed() { --openHandles; }
long OpenHandleCount() { return openHandles.load(); }

Overrides& TestOverrides() {
    static Overrides overrides;
    return overrides;
}

std::wstring EnvironmentVariable(const wchar_t* name) {
    if (auto& hook = TestOverrides().environmentVariable)
        if (auto answer = hook(name)) return *answer;
    std::wstring value(kEnvironmentBufferLength, L'\0');
    DWORD length = ::GetEnvironmentVariableW(name, value.data(), kEnvironmentBufferLength);
    if (length == 0 || length >= kEnvironmentBufferLength) return {};
    value.resize(length);
    return value;
}

std::wstring WindowsDirectory() {
    if (auto& hook = TestOverrides().windowsDirectory)
        if (auto answer = hook()) return *answer;
    wchar_t buffer[kWindowsDirectoryBufferLength];
    UINT length = ::GetWindowsDirectoryW(buffer, kWindowsDirectoryBufferLength);
    if (length == 0 || length >= kWindowsDirectoryBufferLength) return {};
    return std::wstring(buffer, length);
}

bool GetDiskFreeSpace(const std::wstring& root, DiskSpace& space) {
    space = {};
    if (auto& hook = TestOverrides().getDiskFreeSpace)
        if (auto answer = hook(root, space)) return *answer;
    ULARGE_INTEGER available{}, total{}, free{};
    if (!::GetDiskFreeSpaceExW(root.c_str(), &available, &total, &free)) return false;
    space = {available.QuadPart, total.QuadPart, free.QuadPart};
    return true;
}

DWORD GetLogicalDrives() {
    if (auto& hook = TestOverrides().getLogicalDrives)
        if (auto answer = hook()) return *answer;
    return ::GetLogicalDrives();
}

UINT GetDriveType(const std::wstring& root) {
    if (auto& hook = TestOverrides().getDriveType)
        if (auto answer = hook(root)) return *answer;
    return ::GetDriveTypeW(root.c_str());
}

AttributesResult GetFileAttributes(const std::wstring& path) {
    if (auto& hook = TestOverrides().getFileAttributes)
        if (auto answer = hook(path)) return *answer;
    AttributesResult result;
    result.attributes = ::GetFileAttributesW(path.c_str());
    if (result.attributes == INVALID_FILE_ATTRIBUTES) result.error = ::GetLastError();
    return result;
}

FindResult FindFirst(const std::wstring& pattern, WIN32_FIND_DATAW& entry) {
    Overrides& overrides = TestOverrides();
    if (overrides.findFirst)
        if (auto error = overrides.findFirst(pattern)) return {FindHandle(), *error};
    FindResult result;
    result.find = FindHandle(::FindFirstFileW(pattern.c_str(), &entry));
    if (!result.find) {
        result.error = ::GetLastError();
    } else if (overrides.onListingStarted) {
        overrides.onListingStarted(pattern, result.find.get());
    }
    return result;
}

DWORD FindNext(const FindHandle& find, WIN32_FIND_DATAW& entry) {
    if (auto& hook = TestOverrides().findNext)
        if (auto error = hook(find.get())) return *error;
    if (::FindNextFileW(find.get(), &entry)) return ERROR_SUCCESS;
    DWORD error = ::GetLastError();
    // A failure without an error code did not reach the end of the listing: it counts as broken off.
    return error == ERROR_SUCCESS ? ERROR_GEN_FAILURE : error;
}

OpenResult CreateFile(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    Overrides& overrides = TestOverrides();
    if (overrides.createFile)
        if (auto error = overrides.createFile(path, access, share, disposition, flags)) return {FileHandle(), *error};
    OpenResult result;
    result.file = FileHandle(::CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr));
    if (!result.file) {
        result.error = ::GetLastError();
    } else if (overrides.onFileOpened) {
        overrides.onFileOpened(path, result.file.get());
    }
    return result;
}

bool GetFileInformation(const FileHandle& file, BY_HANDLE_FILE_INFORMATION& info) {
    info = {};
    bool ok = ::GetFileInformationByHandle(file.get(), &info) != FALSE;
    if (auto& hook = TestOverrides().getFileInformation)
        if (auto answer = hook(file.get(), info)) return *answer;
    return ok;
}

bool SetDeleteDisposition(const FileHandle& file) {
    if (auto& hook = TestOverrides().setDeleteDisposition)
        if (auto answer = hook(file.get())) return *answer;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    // The record's only field is one byte wide, and so is the size handed over.
    constexpr DWORD kSize = sizeof(FILE_DISPOSITION_INFO);
    return ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, kSize) != FALSE;
}

bool WriteAll(const FileHandle& file, const void* bytes, DWORD length) {
    if (auto& hook = TestOverrides().writeAll)
        if (auto answer = hook(file.get(), bytes, length)) return *answer;
    DWORD written = 0;
    return ::WriteFile(file.get(), bytes, length, &written, nullptr) && written == length;
}

std::wstring OpenedPath(const FileHandle& file) {
    if (auto& hook = TestOverrides().openedPath)
        if (auto answer = hook(file.get())) return *answer;
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(file.get(), path.data(), MAX_PATH, FILE_NAME_OPENED | VOLUME_NAME_DOS);
    // Too small: the answer is the size needed, terminating null included.
    if (length >= MAX_PATH) {
        path.resize(length);
        length = ::GetFinalPathNameByHandleW(file.get(), path.data(), length, FILE_NAME_OPENED | VOLUME_NAME_DOS);
        if (length >= path.size()) return {};
    }
    if (length == 0) return {};
    path.resize(length);
    constexpr std::wstring_view kLongPathPrefix = L"\\\\?\\";
    if (path.starts_with(kLongPathPrefix)) path.erase(0, kLongPathPrefix.size());
    return path;
}

bool ForceDirectories(const std::wstring& path) {
    if (path.empty()) return false;
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    size_t parentEnd = path.find_last_of(L'\\', path.size() > 1 ? path.size() - 2 : 0);
    // A drive root ("C:\") or a bare name has no parent to create first.
    if (parentEnd != std::wstring::npos && parentEnd > 2) ForceDirectories(path.substr(0, parentEnd));
    return ::CreateDirectoryW(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

std::wstring LowerCase(std::wstring_view text) {
    std::wstring lower(text);
    if (!lower.empty()) ::CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    return lower;
}

ULONGLONG TickCount() {
    if (auto& hook = TestOverrides().tickCount)
        if (auto answer = hook()) return *answer;
    return ::GetTickCount64();
}

HRESULT QueryRecycleBin(SHQUERYRBINFO& info) {
    if (auto& hook = TestOverrides().queryRecycleBin)
        if (auto answer = hook(info)) return *answer;
    return ::SHQueryRecycleBinW(nullptr, &info);
}

HRESULT EmptyRecycleBin(HWND owner, DWORD flags) {
    if (auto& hook = TestOverrides().emptyRecycleBin)
        if (auto answer = hook(owner, flags)) return *answer;
    return ::SHEmptyRecycleBinW(owner, nullptr, flags);
}

INT_PTR ShellExecute(HWND owner, const wchar_t* verb, const std::wstring& file) {
    if (auto& hook = TestOverrides().shellExecute)
        if (auto answer = hook(owner, verb, file)) return *answer;
    HINSTANCE result = ::ShellExecuteW(owner, verb, file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result);
}

} // namespace win
