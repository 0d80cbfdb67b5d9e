#include "win/Drives.h"

#include "win/Overrides.h"

namespace win {

bool GetDiskFreeSpace(const std::wstring& root, DiskSpace& space) {
    space = {};
    if (auto& hook = TestOverrides().getDiskFreeSpace)
        if (auto answer = hook(root, space)) return *answer;
    ULARGE_INTEGER available{}, total{}, free{};
    if (!::GetDiskFreeSpaceExW(root.c_str(), &available, &total, &free)) return false;
    space = {available.QuadPart, total.QuadPart, free.QuadPart};
    return true;
}

DWORD GetLogicalDrives() {
    if (auto& hook = TestOverrides().getLogicalDrives)
        if (auto answer = hook()) return *answer;
    return ::GetLogicalDrives();
}

UINT GetDriveType(const std::wstring& root) {
    if (auto& hook = TestOverrides().getDriveType)
        if (auto answer = hook(root)) return *answer;
    return ::GetDriveTypeW(root.c_str());
}

} // namespace win
