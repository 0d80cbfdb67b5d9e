#pragma once
// Checks of a search's folder tree that several finder tests share.
#include "finder/FolderTree.h"
#include "finder/LargeFileSearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace fixture {

// Totalled: every folder's totals are its own figures and its children's totals, every folder but the start is
// the child of its own parent exactly once, and the start holds every file the search checked.
inline void ExpectTotalled(const finder::SearchState& state) {
    const finder::FolderTree& tree = state.Folders;
    ASSERT_FALSE(tree.Empty());
    std::vector<int> linked(tree.FolderCount(), 0);
    for (finder::FolderIndex index = 0; index < tree.FolderCount(); ++index) {
        const finder::FolderNode& node = tree.Folder(index);
        std::uint64_t bytes = node.OwnBytes, files = node.OwnFiles;
        for (finder::FolderIndex child = node.FirstChild; child != finder::kNoFolder;
             child = tree.Folder(child).NextSibling) {
            EXPECT_EQ(tree.Folder(child).Parent, index);
            ++linked[child];
            bytes += tree.Folder(child).TotalBytes;
            files += tree.Folder(child).TotalFiles;
        }
        EXPECT_EQ(node.TotalBytes, bytes) << "folder " << index;
        EXPECT_EQ(node.TotalFiles, files) << "folder " << index;
    }
    EXPECT_EQ(linked[0], 0);
    for (size_t index = 1; index < linked.size(); ++index)
        EXPECT_EQ(linked[index], 1) << "folder " << index;
    EXPECT_EQ(tree.Folder(0).TotalFiles, state.FilesChecked);
}

} // namespace fixture
