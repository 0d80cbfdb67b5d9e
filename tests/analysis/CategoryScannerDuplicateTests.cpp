#include "analysis/CategoryScanner.h"

#include "ScanFixture.h"
#include "support/LinuxNames.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

using records::CleanupCategory;
using records::SkipReason;

namespace {

class DuplicateCapture : public ::testing::Test {
protected:
    fixture::TempTree tree;

private:
    fixture::NoHandleLeftOpen noHandleLeftOpen_;
};

// Under Wine three Linux files list as one name and open one file: it is captured once, and the other two
// entries are skips of their own, each with the size of the file it reached.
TEST_F(DuplicateCapture, FileListedUnderSeveralNamesIsCapturedOnceAndTheRestAreBereitsErfasst) {
    const std::wstring root = tree.Folder(L"Temp");
    const std::wstring keep = tree.File(L"Temp\\keep.tmp", 10);
    const std::wstring listed = fixture::LinuxFilesListedAlike(root);

    const CleanupCategory category = fixture::ScanRoot(root);

    ASSERT_EQ(category.Files.size(), 2u);
    const bool dupFirst = category.Files[0].Path == listed;
    const records::ScannedFile& dup = category.Files[dupFirst ? 0 : 1];
    EXPECT_EQ(dup.Path, listed);
    EXPECT_EQ(category.Files[dupFirst ? 1 : 0].Path, keep);
    const std::uint64_t reached = records::LogicalSize(dup.Info);
    EXPECT_EQ(reached, 50u) << "the file whose Linux name is the listed one";
    EXPECT_EQ(category.FileCount, 2u);
    EXPECT_EQ(category.TotalBytes, 10u + reached);

    ASSERT_EQ(category.Skipped.size(), 2u);
    for (const records::SkippedEntry& skipped : category.Skipped) {
        EXPECT_EQ(skipped.Path, listed);
        EXPECT_EQ(skipped.Reason, SkipReason::AlreadyCaptured);
        EXPECT_EQ(records::SkipReasonText(skipped), L"bereits erfasst");
        EXPECT_EQ(skipped.Size, reached);
    }
    EXPECT_EQ(category.SkippedCount, 2u);
    EXPECT_TRUE(category.Incomplete);
}

} // namespace
