#include "analysis/CategoryScanner.h"
#include "cleanup/VerifiedDelete.h"
#include "support/LinuxNames.h"
#include "support/RecordingHost.h"
#include "support/OpenHandles.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

using fixture::TempTree;

records::CleanupCategory Scan(const std::wstring& root) {
    records::CleanupCategory category;
    category.Name = L"Test";
    category.Path = root;
    fixture::RecordingHost host;
    analysis::ScanCategory(category, host);
    return category;
}

// Under Wine the final-path query fails for such a path; the object name tells the opened name instead.
TEST(LongPath, FileCapturedBelowAPathLongerThanMaxPathIsDeleted) {
    TempTree tree;
    const std::wstring root = tree.Folder(L"Temp");
    const std::wstring path = tree.Path(L"Temp\\" + fixture::LinuxDeepChain(root, "deep"));
    ASSERT_GT(path.size(), size_t{MAX_PATH});
    records::CleanupCategory category = Scan(root);
    ASSERT_EQ(category.Files.size(), 1u);
    ASSERT_EQ(category.Files[0].Path, path);
    fixture::NoHandleLeftOpen noHandleLeftOpen;

    EXPECT_TRUE(cleanup::DeleteCapturedFile(category.Files[0]));
    EXPECT_FALSE(fixture::Exists(path));
}

// Wine follows a Linux folder link while it pins the folders and opens the file, and the file behind it is the
// captured one itself: only the opened name shows that it is reached through a link now.
TEST(LongPath, CapturedFileReachedThroughALinkedFolderSinceIsLeftInPlace) {
    TempTree tree;
    const std::wstring root = tree.Folder(L"Temp");
    const std::wstring path = tree.Path(L"Temp\\" + fixture::LinuxDeepChain(root, "deep"));
    records::CleanupCategory category = Scan(root);
    ASSERT_EQ(category.Files.size(), 1u);
    ASSERT_TRUE(fixture::RunShell("/bin/mv " + fixture::ShellQuote(fixture::UnixPath(tree.Path(L"Temp\\deep"))) + " " +
                                  fixture::ShellQuote(fixture::UnixPath(tree.Path(L"moved")))));
    tree.Symlink(tree.Path(L"moved"), L"Temp\\deep");
    const std::wstring moved = tree.Path(L"moved" + path.substr(tree.Path(L"Temp\\deep").size()));
    ASSERT_TRUE(fixture::Exists(moved));

    EXPECT_FALSE(cleanup::DeleteCapturedFile(category.Files[0]));
    EXPECT_TRUE(fixture::Exists(moved));
}

} // namespace
