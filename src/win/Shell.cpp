#include "win/Shell.h"

#include "win/Overrides.h"

#include <shlobj.h>

namespace win {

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
    // No parameters, no working folder, shown as a normal window.
    const wchar_t* const parameters = nullptr;
    const wchar_t* const directory = nullptr;
    const int show = SW_SHOWNORMAL;
    if (auto& raw = TestOverrides().shellExecuteW)
        if (auto answer = raw(owner, verb, file.c_str(), parameters, directory, show)) return *answer;
    HINSTANCE result = ::ShellExecuteW(owner, verb, file.c_str(), parameters, directory, show);
    return reinterpret_cast<INT_PTR>(result);
}

std::wstring DocumentsFolder() {
    wchar_t* path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DONT_VERIFY, nullptr, &path))) folder = path;
    // The folder is named, not visited (a redirected folder on a network share would hold the window up); the
    // save dialog falls back on its own where it is gone. The shell allocates the text even when it fails.
    ::CoTaskMemFree(path);
    return folder;
}

} // namespace win
