#include "win/Dialogs.h"

#include "win/Overrides.h"

#include <commdlg.h>
#include <algorithm>
#include <cwchar>

namespace win {

std::wstring AskSaveCsvPath(HWND owner, const std::wstring& defaultName, const std::wstring& startFolder) {
    if (auto& hook = TestOverrides().askSaveCsvPath)
        if (auto answer = hook(owner, defaultName, startFolder)) return *answer;
    std::wstring path(32768, L'\0');
    defaultName.copy(path.data(), std::min(defaultName.size(), path.size() - 1));
    static constexpr wchar_t kFilter[] = L"CSV-Dateien (*.csv)\0*.csv\0Alle Dateien (*.*)\0*.*\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrDefExt = L"csv";
    dialog.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!::GetSaveFileNameW(&dialog)) return {};
    path.resize(std::wcslen(path.c_str()));
    return path;
}

} // namespace win
