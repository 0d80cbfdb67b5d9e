#include "win/Environment.h"

namespace win {

namespace {

constexpr DWORD kEnvironmentBufferLength = 32768;
constexpr UINT kWindowsDirectoryBufferLength = MAX_PATH;

} // namespace

std::wstring EnvironmentVariable(const wchar_t* name) {
    if (auto answer = CallHook<hook::EnvironmentVariable>(name)) return *answer;
    std::wstring value(kEnvironmentBufferLength, L'\0');
    DWORD length = ::GetEnvironmentVariableW(name, value.data(), kEnvironmentBufferLength);
    if (length == 0 || length >= kEnvironmentBufferLength) return {};
    value.resize(length);
    return value;
}

std::wstring WindowsDirectory() {
    if (auto answer = CallHook<hook::WindowsDirectory>()) return *answer;
    wchar_t buffer[kWindowsDirectoryBufferLength];
    UINT length = ::GetWindowsDirectoryW(buffer, kWindowsDirectoryBufferLength);
    if (length == 0 || length >= kWindowsDirectoryBufferLength) return {};
    return std::wstring(buffer, length);
}

} // namespace win
