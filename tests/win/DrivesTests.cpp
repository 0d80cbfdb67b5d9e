#include "win/Drives.h"

#include <gtest/gtest.h>

namespace {

TEST(WineDrives, TestDrivesHaveTheirConfiguredTypesAndNoLinuxRootDrive) {
    EXPECT_EQ(win::GetDriveType(L"T:\\"), UINT{DRIVE_FIXED});
    EXPECT_EQ(win::GetDriveType(L"F:\\"), UINT{DRIVE_FIXED});
    EXPECT_EQ(win::GetDriveType(L"R:\\"), UINT{DRIVE_REMOVABLE});
    EXPECT_EQ(win::GetDriveType(L"N:\\"), UINT{DRIVE_REMOTE});
    EXPECT_EQ(win::GetDriveType(L"O:\\"), UINT{DRIVE_CDROM});
    EXPECT_EQ(win::GetLogicalDrives() & (1u << 25), 0u) << "Z: must not map the Linux root";
}

} // namespace
