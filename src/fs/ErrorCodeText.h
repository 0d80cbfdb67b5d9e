#pragma once
// How every message names a Windows error code: after the words that say what went wrong.
#include <windows.h>
#include <string>
#include <string_view>

namespace fs {

// "<words> (Fehler N)"; the words alone when there is no code (ERROR_SUCCESS), "Fehler N" alone without words.
std::wstring WithErrorCode(std::wstring_view words, DWORD error);

} // namespace fs
