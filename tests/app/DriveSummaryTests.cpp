// The system-drive summary above the pages: the Windows folder's drive, its total and free space.
#include "FormHarness.h"

#include "app/DriveSummary.h"
#include "support/CaseName.h"
#include "support/FormatSettings.h"
#include "support/Hooks.h"
#include "win/Drives.h"
#include "win/Environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using app::DriveSummaryText;

namespace {

struct DriveCase {
    const char* name;
    std::optional<std::wstring> windowsDirectory; // nullopt: the query fails
    bool spaceQuerySucceeds;
    std::wstring expectedRoot;
    std::wstring expectedText;
};

class DriveSummary : public ::testing::TestWithParam<DriveCase> {
protected:
    fixture::ScopedFormatSettings format_{fixture::kGermanFormat};
};

const ULONGLONG kGiB = 1024ull * 1024 * 1024;

} // namespace

TEST_P(DriveSummary, LabelShowsTheWindowsDrivesTotalAndFreeSpace) {
    const DriveCase& c = GetParam();
    std::vector<std::wstring> roots;
    fixture::Hooks o;
    o.Install<win::hook::WindowsDirectory>(
        [&]() -> std::optional<std::wstring> { return c.windowsDirectory.value_or(L""); });
    o.Install<win::hook::GetDiskFreeSpace>([&](const std::wstring& root, win::DiskSpace& space) -> std::optional<bool> {
        roots.push_back(root);
        if (!c.spaceQuerySucceeds) return false;
        // A quota makes the caller's share smaller than the drive's free space; the label shows the latter.
        space = {10 * kGiB, 476 * kGiB + 312 * kGiB / 1000, 120 * kGiB + 51 * kGiB / 1000};
        return true;
    });
    FormHarness h;
    EXPECT_EQ(h.Form().DiskLabel.Caption(), c.expectedText);
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.back(), c.expectedRoot);
    EXPECT_EQ(DriveSummaryText(), c.expectedText);
    // The bold label grows with its text.
    EXPECT_GT(FormHarness::Rect(h.Form().DiskLabel).right, 18 + 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, DriveSummary,
                         ::testing::Values(DriveCase{"WindowsOnD", L"D:\\Windows", true, L"D:\\",
                                                     L"Systemlaufwerk D:\\     Gesamt: 476,31 GB     Frei: 120,05 GB"},
                                           DriveCase{"FolderUnreadable", std::nullopt, true, L"C:\\",
                                                     L"Systemlaufwerk C:\\     Gesamt: 476,31 GB     Frei: 120,05 GB"},
                                           DriveCase{"SpaceQueryFails", L"C:\\WINDOWS", false, L"C:\\",
                                                     L"Laufwerksinformationen nicht verfügbar."}),
                         fixture::CaseName{});

TEST(DriveSummaryRefresh, FiguresChangeWithoutARestart) {
    fixture::ScopedFormatSettings comma(fixture::kGermanFormat);
    ULONGLONG free = 1 * kGiB;
    fixture::Hooks o;
    o.Install<win::hook::GetDiskFreeSpace>([&](const std::wstring&, win::DiskSpace& space) -> std::optional<bool> {
        space = {free, 2 * kGiB, free};
        return true;
    });
    FormHarness h;
    EXPECT_NE(h.Form().DiskLabel.Caption().find(L"Frei: 1,00 GB"), std::wstring::npos);
    free = kGiB + kGiB / 2;
    Peer::UpdateDriveSummary(h.Form());
    EXPECT_NE(h.Form().DiskLabel.Caption().find(L"Frei: 1,50 GB"), std::wstring::npos);
}
