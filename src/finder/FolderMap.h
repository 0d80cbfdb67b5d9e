#pragma once
// The folder tree as treemap items: one per folder (its subtree's bytes), one per large file and one for the rest of
// each folder's own files, each naming its folder as parent; and, for every item, what it stands for.
#include "finder/FolderTree.h"
#include "ui/TreemapLayout.h"

#include <string>
#include <vector>

namespace finder {

struct FolderMapTile {
    enum class Kind : std::uint8_t { Folder, Hit, OtherFiles };
    Kind kind = Kind::Folder;
    FolderIndex folder = kNoFolder; // the folder itself, or the folder that holds the file(s)
    std::uint32_t hit = 0;          // for a hit: its index in FolderTree::Hits()
};

class FolderMap {
public:
    // Over a finished tree, which must outlive the map. Folder i is item i.
    explicit FolderMap(const FolderTree& tree);

    const std::vector<ui::TreemapItem>& Items() const { return items_; }
    const FolderMapTile& Tile(int item) const { return tiles_[static_cast<size_t>(item)]; }
    int ItemOfFolder(FolderIndex folder) const { return static_cast<int>(folder); }
    // The folder a click on the item selects: a folder's tile the folder itself, a file's tile its folder.
    FolderIndex FolderOf(int item) const;
    // What the status line and a screen reader say of the item: its path and its size.
    std::wstring Description(int item) const;
    // The full path of a hit's tile; empty for any other tile.
    std::wstring HitPath(int item) const;

private:
    const FolderTree& tree_;
    std::vector<ui::TreemapItem> items_;
    std::vector<FolderMapTile> tiles_;
};

} // namespace finder
