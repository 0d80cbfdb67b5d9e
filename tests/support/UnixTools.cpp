#include "support/UnixTools.h"

#include <windows.h>
#include <atomic>
#include <stdexcept>

namespace fixture {

std::string UnixPath(const std::wstring& windowsPath) {
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    static auto translate = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (!translate) throw std::runtime_error("not running under Wine");
    char* unixPath = translate(windowsPath.c_str());
    if (!unixPath) throw std::runtime_error("no Linux path for a Windows path");
    std::string result(unixPath);
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return result;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::wstring Widen(const std::string& utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                      static_cast<int>(wide.size())));
    return wide;
}

bool RunShell(const std::string& script) {
    // A Unix child of a Wine process cannot be waited for: it reports completion by creating a marker.
    static std::atomic<unsigned> serial{0};
    wchar_t marker[64];
    swprintf(marker, 64, L"T:\\.done-%lu-%u", ::GetCurrentProcessId(), serial++);
    std::string full = "(" + script + "); : > " + ShellQuote(UnixPath(marker));
    std::wstring commandLine = L"Y:\\sh -c \"" + Widen(full) + L"\"";

    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(L"Y:\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return false;
    if (process.hProcess) ::CloseHandle(process.hProcess);
    if (process.hThread) ::CloseHandle(process.hThread);
    for (int waited = 0; waited < 10000; ++waited) {
        if (::GetFileAttributesW(marker) != INVALID_FILE_ATTRIBUTES) {
            ::DeleteFileW(marker);
            return true;
        }
        ::Sleep(1);
    }
    return false;
}

} // namespace fixture
