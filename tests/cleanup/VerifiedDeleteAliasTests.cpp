#include "analysis/CategoryScanner.h"
#include "Capture.h"
#include "cleanup/CleanupRun.h"
#include "cleanup/VerifiedDelete.h"
#include "win/Handles.h"
#include "support/CaseName.h"
#include "support/FolderListing.h"
#include "support/RecordingHost.h"
#include "support/TempTree.h"
#include "support/UnixTools.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using fixture::OnAliasDrive;
using fixture::TempTree;

// Under Wine a file opened through the alias letter U: is named by T:, the letter of the same folder, and so is
// every folder pinned above it.
TEST(AliasDrive, FileCapturedThroughTheAliasLetterIsDeleted) {
    TempTree tree;
    const std::wstring path = OnAliasDrive(tree.File(L"a\\b\\f.tmp", 10));
    const records::ScannedFile captured = fixture::Capture(path);
    long handlesBefore = win::OpenHandleCount();

    EXPECT_TRUE(cleanup::DeleteCapturedFile(captured));
    EXPECT_FALSE(fixture::Exists(path));
    EXPECT_EQ(win::OpenHandleCount(), handlesBefore);
}

TEST(AliasDrive, CleanupThroughTheAliasLetterDeletesExactlyTheCapturedFiles) {
    TempTree tree;
    const std::wstring outside = tree.FileWithBytes(L"outside\\keep.txt", "keep");
    tree.File(L"Temp\\a.tmp", 3);
    tree.File(L"Temp\\sub\\b.tmp", 4);
    tree.File(L"Temp\\ro.tmp", 5, FILE_ATTRIBUTE_READONLY);
    tree.Symlink(outside, L"Temp\\link.txt");
    records::CleanupCategory category;
    category.Name = L"Test";
    category.Path = OnAliasDrive(tree.Folder(L"Temp"));
    fixture::RecordingHost host;
    analysis::ScanCategory(category, host);
    ASSERT_EQ(category.FileCount, 2u);
    tree.File(L"Temp\\later.tmp", 6); // appears after the analysis
    // Only the first row is ticked.
    const std::vector<records::CleanupCategory> rows = {category};

    const cleanup::CleanupOutcome outcome =
        cleanup::DeleteSelected(rows, cleanup::SelectForCleanup(rows, {true}), host);
    EXPECT_EQ(outcome.deletedCount, 2u);
    EXPECT_EQ(outcome.deletedBytes, 7u);
    EXPECT_EQ(outcome.skippedCount, 0u);
    EXPECT_EQ(fixture::SortedNames(tree.Path(L"Temp")),
              (std::vector<std::wstring>{L"later.tmp", L"link.txt", L"ro.tmp", L"sub"}));
    EXPECT_EQ(fixture::SortedNames(tree.Path(L"Temp\\sub")), std::vector<std::wstring>{});
    EXPECT_EQ(fixture::ReadBytes(outside), "keep");
}

void MoveOnTheLinuxSide(const std::wstring& from, const std::wstring& to) {
    ASSERT_TRUE(fixture::RunShell("/bin/mv " + fixture::ShellQuote(fixture::UnixPath(from)) + " " +
                                  fixture::ShellQuote(fixture::UnixPath(to))));
}

void LinkOnTheLinuxSide(const std::wstring& target, const std::wstring& link) {
    ASSERT_TRUE(fixture::RunShell("/bin/ln -s " + fixture::ShellQuote(fixture::UnixPath(target)) + " " +
                                  fixture::ShellQuote(fixture::UnixPath(link))));
}

// Something on the captured file's path moved away since the capture and a link to its new place left under its
// name: the file behind it is the captured one itself, same identity, so only the opened names tell.
struct MovedBehindALink {
    const char* name;
    wchar_t letter;       // the drive letter the file is captured and deleted through
    const wchar_t* moved; // what moves, below the tree; "" for the tree's own folder, the first below the root
    friend std::ostream& operator<<(std::ostream& out, const MovedBehindALink& c) { return out << c.name; }
};

const MovedBehindALink kMoves[] = {
    {"File", L'T', L"a\\b\\f.tmp"},
    {"FileThroughTheAlias", L'U', L"a\\b\\f.tmp"},
    {"Folder", L'T', L"a\\b"},
    {"FolderThroughTheAlias", L'U', L"a\\b"},
    {"FirstFolderBelowTheDriveRoot", L'T', L""},
    {"FirstFolderBelowTheDriveRootThroughTheAlias", L'U', L""},
};

class CapturedThenMoved : public ::testing::TestWithParam<MovedBehindALink> {};

TEST_P(CapturedThenMoved, ReachedThroughALinkSinceIsLeftInPlace) {
    TempTree tree;
    const std::wstring path = tree.File(L"a\\b\\f.tmp", 10);
    std::wstring spelled = path;
    spelled[0] = GetParam().letter;
    const records::ScannedFile captured = fixture::Capture(spelled);
    // The new place keeps the moved entry's own name, in a folder beside the tree: only its parent differs.
    const std::wstring moved = tree.Path(GetParam().moved);
    const std::wstring name = moved.substr(moved.rfind(L'\\') + 1);
    const std::wstring beside = tree.Root() + L"-moved";
    ASSERT_TRUE(::CreateDirectoryW(beside.c_str(), nullptr));
    MoveOnTheLinuxSide(moved, beside + L"\\" + name);
    LinkOnTheLinuxSide(beside + L"\\" + name, moved);
    const std::wstring behind = beside + L"\\" + name + path.substr(moved.size());
    ASSERT_TRUE(fixture::Exists(behind));
    long handlesBefore = win::OpenHandleCount();

    EXPECT_FALSE(cleanup::DeleteCapturedFile(captured));
    EXPECT_TRUE(fixture::Exists(behind));
    EXPECT_EQ(win::OpenHandleCount(), handlesBefore);
    // The link goes and the moved entry returns, so that the tree can remove itself.
    fixture::Remove(moved);
    MoveOnTheLinuxSide(beside + L"\\" + name, moved);
    fixture::Remove(beside);
}

INSTANTIATE_TEST_SUITE_P(Behind, CapturedThenMoved, ::testing::ValuesIn(kMoves), fixture::CaseName{});

} // namespace
