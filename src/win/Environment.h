#pragma once
// The settings the program takes from the system: environment variables and the Windows folder.
#include "win/Hook.h"

#include <windows.h>
#include <optional>
#include <string>

namespace win {

// Environment variable as a program setting: empty when unset, empty, or longer than 32767 characters.
std::wstring EnvironmentVariable(const wchar_t* name);

// The Windows folder; empty unless the query returns a length from 1 to 259.
std::wstring WindowsDirectory();

namespace hook {
struct EnvironmentVariable : HookPoint<std::optional<std::wstring>(const wchar_t* name)> {};
struct WindowsDirectory : HookPoint<std::optional<std::wstring>()> {};
} // namespace hook

} // namespace win
