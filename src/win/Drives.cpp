#include "win/Drives.h"

namespace win {

bool GetDiskFreeSpace(const std::wstring& root, DiskSpace& space) {
    space = {};
    if (auto answer = CallHook<hook::GetDiskFreeSpace>(root, space)) return *answer;
    ULARGE_INTEGER available{}, total{}, free{};
    if (!::GetDiskFreeSpaceExW(root.c_str(), &available, &total, &free)) return false;
    space = {available.QuadPart, total.QuadPart, free.QuadPart};
    return true;
}

DWORD GetLogicalDrives() {
    if (auto answer = CallHook<hook::GetLogicalDrives>()) return *answer;
    return ::GetLogicalDrives();
}

UINT GetDriveType(const std::wstring& root) {
    if (auto answer = CallHook<hook::GetDriveType>(root)) return *answer;
    return ::GetDriveTypeW(root.c_str());
}

} // namespace win
