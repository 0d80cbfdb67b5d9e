#include "app/DriveSummary.h"

#include "fs/FormatSize.h"
#include "win/Drives.h"
#include "win/Environment.h"

namespace app {

using fs::FormatSize;

std::wstring SystemDriveRoot() {
    std::wstring windows = win::WindowsDirectory();
    return windows.empty() ? std::wstring(L"C:\\") : windows.substr(0, 3);
}

std::wstring DriveSummaryText() {
    std::wstring root = SystemDriveRoot();
    win::DiskSpace space;
    if (!win::GetDiskFreeSpace(root, space)) return L"Laufwerksinformationen nicht verfügbar.";
    // The drive's whole free space, not the part a quota leaves to this user.
    return L"Systemlaufwerk " + root + L"     Gesamt: " + FormatSize(space.totalBytes) + L"     Frei: " +
           FormatSize(space.totalFreeBytes);
}

} // namespace app
