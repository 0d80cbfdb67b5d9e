// The walk checked against an independent one: GNU find on the Linux side of the same drive.
#include "finder/FinderChoices.h"
#include "finder/LargeFileSearch.h"
#include "support/FinderDrive.h"
#include "support/LinuxFind.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace {

using Listing = std::set<std::pair<std::wstring, std::uint64_t>>;

// A reproducible tree: folders up to four deep, some with system names, files around the threshold.
struct GeneratedTree {
    std::vector<std::string> folders;
    std::map<std::uint64_t, std::vector<std::string>> filesBySize;
};

GeneratedTree Generate(std::uint64_t threshold) {
    std::uint32_t state = 20261221;
    auto next = [&state](std::uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    };
    const char* names[] = {"Daten",
                           "win",
                           "$wi",
                           "Boot",
                           "AppData",
                           "$WinREAgent",
                           "Filme",
                           "Program Files",
                           "ordner",
                           "Gr\xC3\xB6\xC3\x9F\x65", // "Große" in UTF-8
                           "windows.old",
                           "Musik"};
    const std::uint64_t sizes[] = {
        0, 1, threshold - 1, threshold, threshold + 1, 3 * threshold, (std::uint64_t{1} << 32) + 5};
    GeneratedTree tree;
    tree.folders.push_back("top");
    for (int i = 0; i < 40; ++i) {
        const std::string& parent = tree.folders[next(static_cast<std::uint32_t>(tree.folders.size()))];
        if (std::count(parent.begin(), parent.end(), '/') >= 3) continue;
        tree.folders.push_back(parent + "/" + names[next(std::size(names))] + std::to_string(i % 3 == 0 ? i : 0));
    }
    for (int i = 0; i < 250; ++i) {
        const std::string& folder = tree.folders[next(static_cast<std::uint32_t>(tree.folders.size()))];
        tree.filesBySize[sizes[next(std::size(sizes))]].push_back(folder + "/f" + std::to_string(i) + ".bin");
    }
    return tree;
}

std::string BuildScript(const std::string& root, const GeneratedTree& tree) {
    std::string script = "cd " + fixture::ShellQuote(root) + " && mkdir -p";
    for (const std::string& folder : tree.folders)
        script.append(" ").append(fixture::ShellQuote(folder));
    for (const auto& [size, files] : tree.filesBySize) {
        script += " && /usr/bin/truncate -s " + std::to_string(size);
        for (const std::string& file : files)
            script.append(" ").append(fixture::ShellQuote(file));
    }
    return script;
}

// "size relative/path" lines as find prints them, turned into Windows paths below the drive root.
Listing ParseFindOutput(const std::string& output, const std::wstring& driveRoot) {
    Listing listing;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t blank = line.find(' ');
        listing.insert(
            {fixture::WindowsPathBelow(driveRoot, line.substr(blank + 1)), std::stoull(line.substr(0, blank))});
    }
    return listing;
}

} // namespace

using SearchOracle = fixture::FinderDrive;

TEST_F(SearchOracle, HitsAreWhatGnuFindReportsOutsideExcludedHiddenAndLinkedEntries) {
    const std::uint64_t threshold = *finder::ThresholdForLimitIndex(0);
    const GeneratedTree generated = Generate(threshold);
    const std::string driveUnix = fixture::UnixPath(Root());
    ASSERT_TRUE(fixture::RunShell(BuildScript(driveUnix, generated)));
    // A link to a folder full of hits, and hidden and system files find cannot tell apart.
    fixture::TempTree tree(fixture::kFinderDrive);
    tree.File(L"target\\a.bin", threshold);
    tree.Symlink(tree.Path(L"target"), L"link");
    tree.File(L"hidden.bin", threshold, FILE_ATTRIBUTE_HIDDEN);
    tree.File(L"system.bin", threshold, FILE_ATTRIBUTE_SYSTEM);
    const std::set<std::wstring> hiddenFromUs = {tree.Path(L"hidden.bin"), tree.Path(L"system.bin")};

    std::string printed;
    ASSERT_TRUE(fixture::FindBelow(Root(),
                                   "-type d \\( " + fixture::kFindExcludedFolders + " \\) -prune -o -type f -size +" +
                                       std::to_string(threshold - 1) + "c -printf '%s %P\\n'",
                                   printed));
    Listing expected = ParseFindOutput(printed, Root());
    std::erase_if(expected, [&](const auto& hit) { return hiddenFromUs.count(hit.first) != 0; });
    ASSERT_GT(expected.size(), 20u);

    finder::SearchState state;
    fixture::RecordingHost host;
    finder::SearchLargeFiles(Root(), threshold, host, state);
    Listing found;
    for (const finder::LargeFileHit& hit : state.Hits)
        found.insert({hit.Path, hit.Size});
    EXPECT_EQ(found, expected);
    EXPECT_EQ(found.size(), state.Hits.size()); // no file reported twice
}
