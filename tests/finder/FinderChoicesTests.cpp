#include "finder/FinderChoices.h"
#include "support/DriveFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using fixture::FakeDrives;

TEST(FixedDriveRoots, ListsOnlyFixedDrivesInLetterOrder) {
    FakeDrives drives({{L'E', DRIVE_REMOVABLE},
                       {L'D', DRIVE_FIXED},
                       {L'C', DRIVE_FIXED},
                       {L'M', DRIVE_REMOTE},
                       {L'O', DRIVE_CDROM},
                       {L'Q', DRIVE_RAMDISK},
                       {L'U', DRIVE_UNKNOWN},
                       {L'Z', DRIVE_FIXED},
                       {L'A', DRIVE_FIXED}});
    EXPECT_EQ(finder::FixedDriveRoots(), (std::vector<std::wstring>{L"A:\\", L"C:\\", L"D:\\", L"Z:\\"}));
    EXPECT_EQ(drives.queries, 9); // only drives of the mask are asked
}

TEST(FixedDriveRoots, NoFixedDriveGivesAnEmptyList) {
    FakeDrives drives({{L'E', DRIVE_REMOVABLE}});
    EXPECT_TRUE(finder::FixedDriveRoots().empty());
}

TEST(FixedDriveRoots, OnTheTestPrefixOffersTheFixedTestDrivesOnly) {
    const std::vector<std::wstring> roots = finder::FixedDriveRoots();
    for (const wchar_t* fixed : {L"F:\\", L"G:\\", L"T:\\"})
        EXPECT_NE(std::find(roots.begin(), roots.end(), fixed), roots.end()) << fixed;
    for (const wchar_t* other : {L"R:\\", L"N:\\", L"O:\\", L"Y:\\"})
        EXPECT_EQ(std::find(roots.begin(), roots.end(), other), roots.end()) << other;
}

TEST(MinimumSizes, IndexGivesMegabytesOfTwoToTheTwentyBytes) {
    const std::uint64_t expected[] = {10485760, 52428800, 104857600, 524288000, 1048576000};
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(finder::ThresholdForLimitIndex(index), expected[index]);
    EXPECT_EQ(finder::ThresholdForLimitIndex(-1), std::nullopt);
    EXPECT_EQ(finder::ThresholdForLimitIndex(5), std::nullopt);
    EXPECT_STREQ(finder::kLimitTexts[finder::kDefaultLimitIndex], L"100 MB");
}
