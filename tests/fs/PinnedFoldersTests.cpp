#include "fs/PinnedFolders.h"
#include "support/CaseName.h"
#include "support/FolderListing.h"
#include "support/FolderPins.h"
#include "support/Hooks.h"
#include "support/TempTree.h"
#include "win/Files.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using fixture::TempTree;

class PinnedFolders : public ::testing::Test {
protected:
    ~PinnedFolders() override { EXPECT_EQ(win::OpenHandleCount(), handlesBefore_) << "a handle was left open"; }
    TempTree tree;

private:
    long handlesBefore_ = win::OpenHandleCount();
};

// Wine names everything opened through the alias letter by the scratch drive's letter, the root included.
TEST_F(PinnedFolders, ThroughAnAliasLetterEveryFolderIsPinnedUnderTheOtherLettersName) {
    const std::wstring folder = tree.Folder(L"a\\b");
    fs::PinnedFolders folders;
    ASSERT_TRUE(folders.PinPath(fixture::OnAliasDrive(folder)));
    EXPECT_EQ(folders.Count(), 3u);
    EXPECT_EQ(folders.OpenedName(), folder);
    EXPECT_TRUE(fixture::AllPinned(folder));
    folders.CloseAll();
    EXPECT_TRUE(fixture::NonePinned(folder));
}

TEST_F(PinnedFolders, DriveRootAlonePinsNothingAndGivesTheRootsName) {
    for (const wchar_t* root : {L"T:\\", L"U:\\"}) {
        fs::PinnedFolders folders;
        EXPECT_TRUE(folders.PinPath(root)) << root;
        EXPECT_EQ(folders.Count(), 0u);
        EXPECT_EQ(folders.OpenedName(), L"T:\\") << root;
    }
}

TEST(PinnedFoldersOfNoRoot, AreRefusedWithoutAnyOpen) {
    fixture::Hooks o;
    int opens = 0;
    o.Install<win::hook::CreateFile>([&](const std::wstring&, DWORD, DWORD, DWORD, DWORD) -> std::optional<DWORD> {
        ++opens;
        return std::nullopt;
    });
    o.Install<win::hook::OpenedFolderPath>([&](const std::wstring&) -> std::optional<std::wstring> {
        ++opens;
        return std::nullopt;
    });
    for (const wchar_t* path : {L"a\\b", L"T:", L"T:a", L"\\\\?\\T:\\a", L"\\\\.\\T:\\a", L"\\\\server",
                                L"\\\\server\\", L"\\\\\\share", L"\\a", L""}) {
        fs::PinnedFolders folders;
        EXPECT_FALSE(folders.PinPath(path)) << path;
    }
    EXPECT_EQ(opens, 0);
}

TEST_F(PinnedFolders, MissingFolderIsMadeOnlyByTheCallerWithTheFolderAboveItPinned) {
    const std::wstring top = tree.Folder(L"a");
    const std::wstring deepest = tree.Path(L"a\\b\\c");
    std::vector<std::pair<std::wstring, std::wstring>> asked;
    fs::PinnedFolders folders;
    const bool pinned = folders.PinPath(deepest, [&](const std::wstring& parent, const std::wstring& folder) {
        asked.emplace_back(parent, folder);
        EXPECT_TRUE(fixture::AllPinned(parent)) << "made in a folder that is not pinned";
        return ::CreateDirectoryW(folder.c_str(), nullptr) != FALSE;
    });
    EXPECT_TRUE(pinned);
    EXPECT_EQ(asked, (std::vector<std::pair<std::wstring, std::wstring>>{{top, tree.Path(L"a\\b")},
                                                                         {tree.Path(L"a\\b"), deepest}}));
    EXPECT_EQ(folders.Count(), 4u);
    EXPECT_EQ(folders.OpenedName(), deepest);
}

TEST_F(PinnedFolders, MissingFolderNobodyMadeIsAPathNotFound) {
    tree.Folder(L"a");
    for (bool claimMade : {false, true}) {
        fs::PinnedFolders folders;
        EXPECT_FALSE(folders.PinPath(tree.Path(L"a\\b\\c"), [&](const std::wstring&, const std::wstring&) {
            return claimMade; // made or not, the folder is not there
        }));
        EXPECT_EQ(folders.OpenError(), DWORD{ERROR_PATH_NOT_FOUND});
        EXPECT_EQ(folders.Count(), 2u);
    }
    EXPECT_FALSE(fixture::Exists(tree.Path(L"a\\b")));
}

// Wine opens a Linux symlink to a folder as that folder; its name shows where the open went.
TEST_F(PinnedFolders, LinkedFolderIsRefusedAndNothingIsMadeBehindIt) {
    const std::wstring elsewhere = tree.Folder(L"elsewhere");
    tree.Symlink(elsewhere, L"linked");
    int asked = 0;
    fs::PinnedFolders folders;
    EXPECT_FALSE(folders.PinPath(tree.Path(L"linked\\new"), [&](const std::wstring&, const std::wstring& folder) {
        ++asked;
        return ::CreateDirectoryW(folder.c_str(), nullptr) != FALSE;
    }));
    EXPECT_EQ(folders.OpenError(), DWORD{ERROR_SUCCESS});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(fixture::SortedNames(elsewhere), std::vector<std::wstring>{});
}

} // namespace
