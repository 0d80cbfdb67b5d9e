#include "finder/FolderTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using finder::FolderIndex;
using finder::FolderTree;
using finder::kNoFolder;

std::vector<std::wstring> ChildNames(const FolderTree& tree, FolderIndex folder) {
    std::vector<std::wstring> names;
    for (FolderIndex child = tree.Folder(folder).FirstChild; child != kNoFolder; child = tree.Folder(child).NextSibling)
        names.emplace_back(tree.NameOf(child));
    return names;
}

// T:\ holds a (1 file of 10) with a\deep (2 files, 300), b (nothing) and c (one file of 310), and 5 bytes of its own.
struct SmallTree {
    FolderTree tree;
    FolderIndex root = tree.StartAt(L"T:\\");
    FolderIndex a = tree.AddFolder(root, L"a");
    FolderIndex b = tree.AddFolder(root, L"b");
    FolderIndex c = tree.AddFolder(root, L"c");
    FolderIndex deep = tree.AddFolder(a, L"deep");
    SmallTree() {
        tree.AddFile(root, 5);
        tree.AddFile(a, 10);
        tree.AddFile(deep, 100);
        tree.AddFile(deep, 200);
        tree.AddFile(c, 310);
        tree.Finish();
    }
};

TEST(FolderTree, TotalsAddEverySubtreeToItsOwnFiles) {
    SmallTree small;
    const FolderTree& tree = small.tree;
    EXPECT_EQ(tree.Folder(small.root).TotalBytes, 625u);
    EXPECT_EQ(tree.Folder(small.root).TotalFiles, 5u);
    EXPECT_EQ(tree.Folder(small.root).OwnBytes, 5u);
    EXPECT_EQ(tree.Folder(small.a).TotalBytes, 310u);
    EXPECT_EQ(tree.Folder(small.a).TotalFiles, 3u);
    EXPECT_EQ(tree.Folder(small.b).TotalBytes, 0u);
}

TEST(FolderTree, ChildrenComeLargestFirstAndEqualSizesByName) {
    SmallTree small;
    // a and c both hold 310 bytes.
    EXPECT_EQ(ChildNames(small.tree, small.root), (std::vector<std::wstring>{L"a", L"c", L"b"}));
    EXPECT_EQ(ChildNames(small.tree, small.a), (std::vector<std::wstring>{L"deep"}));
    EXPECT_TRUE(ChildNames(small.tree, small.b).empty());
}

TEST(FolderTree, FinishTwiceGivesTheSameTotals) {
    SmallTree small;
    small.tree.Finish();
    EXPECT_EQ(small.tree.Folder(small.root).TotalBytes, 625u);
    EXPECT_EQ(ChildNames(small.tree, small.root), (std::vector<std::wstring>{L"a", L"c", L"b"}));
}

TEST(FolderTree, PathsAreJoinedFromTheStartDown) {
    SmallTree small;
    FolderTree& tree = small.tree;
    tree.AddHit(small.deep, L"film.mkv", 200);
    tree.AddSkip(small.a, L"versteckt.dat", finder::SearchSkipReason::Hidden);
    tree.AddSkip(small.deep, L"", finder::SearchSkipReason::FolderNotSafe);
    EXPECT_EQ(tree.PathOf(small.root), L"T:\\");
    EXPECT_EQ(tree.PathOf(small.deep), L"T:\\a\\deep");
    EXPECT_EQ(tree.PathOf(tree.Hits().front()), L"T:\\a\\deep\\film.mkv");
    EXPECT_EQ(tree.PathOf(tree.Skips()[0]), L"T:\\a\\versteckt.dat");
    EXPECT_EQ(tree.PathOf(tree.Skips()[1]), L"T:\\a\\deep");
}

TEST(FolderTree, StartingAgainForgetsTheLastWalk) {
    SmallTree small;
    small.tree.StartAt(L"F:\\Daten");
    small.tree.Finish();
    EXPECT_EQ(small.tree.FolderCount(), 1u);
    EXPECT_EQ(small.tree.PathOf(0), L"F:\\Daten");
    EXPECT_EQ(small.tree.Folder(0).TotalBytes, 0u);
}

struct ReasonCase {
    finder::SearchSkipReason reason;
    DWORD error;
    const wchar_t* text;
};

TEST(FolderTree, SkipReasonsInPlainWords) {
    using R = finder::SearchSkipReason;
    const ReasonCase cases[] = {
        {R::Link, 0, L"Verknüpfung"},
        {R::Offline, 0, L"offline"},
        {R::System, 0, L"Systemattribut"},
        {R::Hidden, 0, L"versteckt"},
        {R::ExcludedFolder, 0, L"Systemordner"},
        {R::FolderNotSafe, 0, L"Ordner nicht sicher erreichbar"},
        {R::UnusableName, 0, L"unzulässiger Name"},
        {R::ListingUnreadable, ERROR_ACCESS_DENIED, L"nicht lesbar (Fehler 5)"},
        {R::ListingBroken, ERROR_NETNAME_DELETED, L"Liste abgebrochen (Fehler 64)"},
        // A listing that broke off without telling why names no code.
        {R::ListingBroken, ERROR_SUCCESS, L"Liste abgebrochen"},
    };
    for (const ReasonCase& c : cases) {
        finder::SearchSkip skip;
        skip.Reason = c.reason;
        skip.Error = c.error;
        EXPECT_EQ(finder::SearchSkipReasonText(skip), c.text);
    }
}

} // namespace
