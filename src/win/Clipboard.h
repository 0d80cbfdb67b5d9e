#pragma once
// The clipboard.
#include "win/Hook.h"

#include <windows.h>
#include <optional>
#include <string>

namespace win {

// Puts the text on the clipboard as Unicode text, replacing what was there; false when the clipboard could
// not be opened or the text not handed over.
bool SetClipboardText(HWND owner, const std::wstring& text);

namespace hook {
struct SetClipboardText : HookPoint<std::optional<bool>(HWND owner, const std::wstring& text)> {};
} // namespace hook

} // namespace win
