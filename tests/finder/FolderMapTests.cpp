#include "finder/FolderMap.h"
#include "support/FormatSettings.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

using finder::FolderIndex;
using finder::FolderMap;
using finder::FolderTree;
using Kind = finder::FolderMapTile::Kind;

// T:\ (5 bytes of its own) holds Videos with a 600-byte hit and 40 bytes of other files, and Leer with nothing.
struct MappedTree {
    FolderTree tree;
    FolderIndex root = tree.StartAt(L"T:\\");
    FolderIndex videos = tree.AddFolder(root, L"Videos");
    FolderIndex empty = tree.AddFolder(root, L"Leer");
    MappedTree() {
        tree.AddFile(root, 5);
        tree.AddFile(videos, 600);
        tree.AddHit(videos, L"film.mkv", 600);
        tree.AddFile(videos, 40);
        tree.Finish();
    }
};

TEST(FolderMap, EveryFolderHitAndRestOfAFolderIsOneItemAndTheChildrenAddUpToTheirFolder) {
    MappedTree t;
    const FolderMap map(t.tree);
    const std::vector<ui::TreemapItem>& items = map.Items();
    // Three folders, one hit, the other files of T:\ and of Videos; Leer has none.
    ASSERT_EQ(items.size(), 6u);
    for (size_t folder = 0; folder < t.tree.FolderCount(); ++folder) {
        std::uint64_t children = 0;
        for (const ui::TreemapItem& item : items)
            if (item.parent == folder) children += item.size;
        EXPECT_EQ(children, items[folder].size) << folder;
    }
    EXPECT_EQ(items[t.root].parent, ui::kTreemapNoParent);
    EXPECT_EQ(map.Tile(3).kind, Kind::Hit);
    // Only the large file stands out.
    for (size_t item = 0; item < items.size(); ++item)
        EXPECT_EQ(items[item].accent, item == 3) << item;
    EXPECT_EQ(map.FolderOf(3), t.videos);
    EXPECT_EQ(map.FolderOf(map.ItemOfFolder(t.empty)), t.empty);
    EXPECT_EQ(map.FolderOf(-1), finder::kNoFolder);
}

TEST(FolderMap, TilesAreNamedByPathAndSizeAndOnlyAHitHasAFileToOpen) {
    fixture::ScopedFormatSettings german{fixture::kGermanFormat};
    MappedTree t;
    const FolderMap map(t.tree);
    EXPECT_EQ(map.Description(map.ItemOfFolder(t.videos)), L"T:\\Videos – 640 B");
    EXPECT_EQ(map.Description(3), L"T:\\Videos\\film.mkv – 600 B");
    EXPECT_EQ(map.Description(5), L"T:\\Videos – übrige Dateien: 40 B");
    EXPECT_EQ(map.HitPath(3), L"T:\\Videos\\film.mkv");
    EXPECT_EQ(map.HitPath(map.ItemOfFolder(t.videos)), L"");
    EXPECT_EQ(map.HitPath(5), L"");
    EXPECT_EQ(map.Description(6), L"");
}

} // namespace
