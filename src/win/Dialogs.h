#pragma once
// The system's own dialogs.
#include <windows.h>
#include <string>

namespace win {

// The standard save dialog (GetSaveFileNameW) for a CSV file, suggesting defaultName, opening in startFolder
// (the dialog's own choice when empty), asking before it overwrites: the chosen path, or empty when the user
// cancelled (or the dialog failed).
std::wstring AskSaveCsvPath(HWND owner, const std::wstring& defaultName, const std::wstring& startFolder);

} // namespace win
