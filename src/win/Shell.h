#pragma once
// The shell: the recycle bin, starting a program or a folder window, the user's known folders.
#include <windows.h>
#include <shellapi.h>
#include <string>

namespace win {

HRESULT QueryRecycleBin(SHQUERYRBINFO& info);
HRESULT EmptyRecycleBin(HWND owner, DWORD flags);
INT_PTR ShellExecute(HWND owner, const wchar_t* verb, const std::wstring& file);

// The user's Documents folder (SHGetKnownFolderPath), named without looking whether it exists; empty when the
// shell cannot name it.
std::wstring DocumentsFolder();

} // namespace win
