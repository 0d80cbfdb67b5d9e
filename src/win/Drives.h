#pragma once
// The drives: which letters exist, their types and their space.
#include <windows.h>
#include <string>

namespace win {

struct DiskSpace {
    ULONGLONG availableToCaller = 0;
    ULONGLONG totalBytes = 0;
    ULONGLONG totalFreeBytes = 0;
};
bool GetDiskFreeSpace(const std::wstring& root, DiskSpace& space);

DWORD GetLogicalDrives();
UINT GetDriveType(const std::wstring& root);

} // namespace win
