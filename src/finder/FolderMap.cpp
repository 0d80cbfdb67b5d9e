#include "finder/FolderMap.h"

#include "fs/FormatSize.h"

#include <algorithm>

namespace finder {

FolderMap::FolderMap(const FolderTree& tree) : tree_(tree) {
    const std::vector<FolderNode>& folders = tree.Folders();
    const std::vector<FolderHit>& hits = tree.Hits();
    items_.reserve(folders.size() * 2 + hits.size());
    tiles_.reserve(items_.capacity());
    std::vector<std::uint64_t> otherBytes(folders.size());
    for (size_t index = 0; index < folders.size(); ++index) {
        const FolderNode& node = folders[index];
        items_.push_back({node.Parent == kNoFolder ? ui::kTreemapNoParent : node.Parent, node.TotalBytes});
        tiles_.push_back({FolderMapTile::Kind::Folder, static_cast<FolderIndex>(index)});
        otherBytes[index] = node.OwnBytes;
    }
    for (size_t index = 0; index < hits.size(); ++index) {
        const FolderHit& hit = hits[index];
        items_.push_back({hit.Folder, hit.Size, true});
        tiles_.push_back({FolderMapTile::Kind::Hit, hit.Folder, static_cast<std::uint32_t>(index)});
        otherBytes[hit.Folder] -= std::min(otherBytes[hit.Folder], hit.Size);
    }
    // A folder's files that are no hit share one tile.
    for (size_t index = 0; index < folders.size(); ++index) {
        if (otherBytes[index] == 0) continue;
        items_.push_back({static_cast<std::uint32_t>(index), otherBytes[index]});
        tiles_.push_back({FolderMapTile::Kind::OtherFiles, static_cast<FolderIndex>(index)});
    }
}

FolderIndex FolderMap::FolderOf(int item) const {
    if (item < 0 || static_cast<size_t>(item) >= tiles_.size()) return kNoFolder;
    return Tile(item).folder;
}

std::wstring FolderMap::Description(int item) const {
    if (item < 0 || static_cast<size_t>(item) >= tiles_.size()) return {};
    const FolderMapTile& tile = Tile(item);
    const std::wstring size = fs::FormatSize(items_[static_cast<size_t>(item)].size);
    switch (tile.kind) {
    case FolderMapTile::Kind::Folder:
        return tree_.PathOf(tile.folder) + L" – " + size;
    case FolderMapTile::Kind::Hit:
        return tree_.PathOf(tree_.Hits()[tile.hit]) + L" – " + size;
    case FolderMapTile::Kind::OtherFiles:
        return tree_.PathOf(tile.folder) + L" – übrige Dateien: " + size;
    }
    return {};
}

std::wstring FolderMap::HitPath(int item) const {
    if (item < 0 || static_cast<size_t>(item) >= tiles_.size()) return {};
    const FolderMapTile& tile = Tile(item);
    return tile.kind == FolderMapTile::Kind::Hit ? tree_.PathOf(tree_.Hits()[tile.hit]) : std::wstring();
}

} // namespace finder
