#include "finder/OpenLocation.h"

#include "fs/SafePath.h"
#include "win/Shell.h"

namespace finder {

using fs::IsSafeDriveRootOrDirectory;

std::wstring HitFolder(const std::wstring& fullPath) {
    const size_t separator = fullPath.find_last_of(L"\\:");
    if (separator == std::wstring::npos) return {};
    std::wstring folder = fullPath.substr(0, separator + 1);
    if (folder.back() == L'\\') folder.pop_back();
    if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
    return folder;
}

OpenFolderOutcome OpenHitFolder(HWND owner, const std::wstring& fullPath) {
    const std::wstring folder = HitFolder(fullPath);
    if (!IsSafeDriveRootOrDirectory(folder)) return OpenFolderOutcome::Unsafe;
    // ShellExecuteW reports success with a value above 32.
    if (win::ShellExecute(owner, L"open", folder) <= 32) return OpenFolderOutcome::ShellFailed;
    return OpenFolderOutcome::Opened;
}

std::wstring OpenFolderFailureMessage(OpenFolderOutcome outcome) {
    switch (outcome) {
    case OpenFolderOutcome::Unsafe:
        return L"Ordner nicht mehr sicher erreichbar.";
    case OpenFolderOutcome::ShellFailed:
        return L"Ordner konnte nicht geöffnet werden.";
    case OpenFolderOutcome::Opened:
        break;
    }
    return {};
}

} // namespace finder
