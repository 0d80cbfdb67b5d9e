#include "finder/LargeFileSearch.h"
#include "finder/OpenLocation.h"
#include "support/CaseName.h"
#include "support/RecordingHost.h"
#include "support/LinuxNames.h"
#include "support/ShellRecorder.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

using fixture::LinuxFile;
using fixture::LinuxFolder;
using fixture::TempTree;

constexpr std::uint64_t kThreshold = 1000;
// A search that a joined name turned into a loop would never end: past this many dispatches it is cancelled,
// so such a fault fails the test instead of hanging it.
constexpr int kRunawayDispatches = 200;

struct Searched {
    finder::SearchState state;
    int dispatches = 0;
    std::set<std::wstring> hits;
};

Searched Search(const std::wstring& start) {
    Searched searched;
    fixture::RecordingHost host;
    host.onPump = [&] { host.cancel = ++searched.dispatches > kRunawayDispatches; };
    finder::SearchLargeFiles(start, kThreshold, host, searched.state);
    for (const finder::LargeFileHit& hit : searched.state.Hits)
        searched.hits.insert(hit.Path);
    return searched;
}

struct HostileCase {
    const char* name;
    // Makes the hostile entry in the searched folder "top" (Linux side); "top" also holds the excluded folder
    // "Windows" and an empty folder "x", and beside "top" lies "outside"; both others hold one large file.
    std::function<void(const std::wstring& top)> arrange;
    friend std::ostream& operator<<(std::ostream& out, const HostileCase& c) { return out << c.name; }
};

const HostileCase kHostile[] = {
    {"FolderIntoAnExcludedFolder", [](const std::wstring& top) { LinuxFolder(top, "x\\..\\Windows"); }},
    {"FolderUpAndOut", [](const std::wstring& top) { LinuxFolder(top, "x\\..\\..\\outside"); }},
    {"FileUpAndOut", [](const std::wstring& top) { LinuxFile(top, "x\\..\\..\\outside\\o.bin", 2 * kThreshold); }},
    {"FolderWithAColon",
     [](const std::wstring& top) {
         LinuxFolder(top, "a:b");
         LinuxFile(top, "a:b/inside.bin", 2 * kThreshold);
     }},
    {"BlankFolderNamesTheFolderAgain",
     [](const std::wstring& top) {
         LinuxFolder(top, " ");
         LinuxFile(top, " /inside.bin", 2 * kThreshold);
     }},
    // Windows drops the trailing dot: walked, "Windows." would be the excluded folder under another name.
    {"FolderWithATrailingDotNamesAnExcludedFolder", [](const std::wstring& top) { LinuxFolder(top, "Windows."); }},
    {"FolderWithATrailingBlankNamesItsSibling", [](const std::wstring& top) { LinuxFolder(top, "data "); }},
};

class HostileEntry : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileEntry, SearchCountsItUnderAusgelassenAndNeverJoinsTheName) {
    TempTree tree;
    tree.File(L"outside\\o.bin", 2 * kThreshold);
    const std::wstring top = tree.Folder(L"top");
    tree.Folder(L"top\\x"); // real, so that the safe-path check alone would let a joined name through
    tree.File(L"top\\Windows\\w.bin", 2 * kThreshold);
    const std::wstring found = tree.File(L"top\\data\\f.bin", 2 * kThreshold);
    GetParam().arrange(top);

    Searched searched = Search(top);
    EXPECT_EQ(searched.hits, std::set<std::wstring>{found});
    EXPECT_EQ(searched.state.EntriesSkipped, 2u) << "the excluded folder and the hostile entry";
    EXPECT_EQ(searched.state.FilesChecked, 1u);
}

INSTANTIATE_TEST_SUITE_P(Names, HostileEntry, ::testing::ValuesIn(kHostile), fixture::CaseName{});

struct RewrittenFileCase {
    const char* name;
    const char* file; // a file name that Windows would rewrite in a path, made on the Linux side
    friend std::ostream& operator<<(std::ostream& out, const RewrittenFileCase& c) { return out << c.name; }
};

// Names that begin with a dot are left out: Wine lists them as hidden.
const RewrittenFileCase kRewrittenFiles[] = {
    {"TrailingDotBesideTheFileItWouldName", "f.bin."},
    {"TrailingBlankBesideTheFileItWouldName", "f.bin "},
    {"TwoBlanks", "  "},
    {"BlanksAndDots", " . ."},
};

class RewrittenFileName : public ::testing::TestWithParam<RewrittenFileCase> {};

// The search opens no file: it lists the file with its own name and its own size from the listing, and "Speicherort
// im Explorer öffnen" opens its folder as for any hit. The folder named one blank beside it stays a skip.
TEST_P(RewrittenFileName, FileIsAHitWithItsLiteralNameAndItsFolderOpens) {
    TempTree tree;
    const std::wstring top = tree.Folder(L"top");
    const std::wstring sibling = tree.File(L"top\\f.bin", 2 * kThreshold);
    LinuxFolder(top, " ");
    LinuxFile(top, " /inside.bin", 4 * kThreshold);
    LinuxFile(top, GetParam().file, 3 * kThreshold);
    const std::string file = GetParam().file;
    const std::wstring hostile = top + L"\\" + std::wstring(file.begin(), file.end());

    Searched searched = Search(top);
    std::map<std::wstring, std::uint64_t> hits;
    for (const finder::LargeFileHit& hit : searched.state.Hits)
        hits[hit.Path] = hit.Size;
    EXPECT_EQ(hits, (std::map<std::wstring, std::uint64_t>{{sibling, 2 * kThreshold}, {hostile, 3 * kThreshold}}));
    EXPECT_EQ(searched.state.FilesChecked, 2u);
    EXPECT_EQ(searched.state.EntriesSkipped, 1u) << "the folder named one blank";

    fixture::ShellRecorder shell;
    EXPECT_EQ(finder::OpenHitFolder(nullptr, hostile), finder::OpenFolderOutcome::Opened);
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].file, top);
}

INSTANTIATE_TEST_SUITE_P(Names, RewrittenFileName, ::testing::ValuesIn(kRewrittenFiles), fixture::CaseName{});

class HostileLoop : public ::testing::TestWithParam<fixture::NameLoop> {};

TEST_P(HostileLoop, SearchEndsAndCountsOneSkip) {
    TempTree tree;
    const std::wstring folder = fixture::MakeNameLoop(tree, GetParam());
    const std::wstring big = tree.File(std::wstring(GetParam().folder) + L"\\big.bin", 2 * kThreshold);

    Searched searched = Search(folder);
    EXPECT_LT(searched.dispatches, kRunawayDispatches) << "the search ran in a loop";
    EXPECT_EQ(searched.hits, std::set<std::wstring>{big});
    EXPECT_EQ(searched.state.Hits.size(), 1u);
    EXPECT_EQ(searched.state.EntriesSkipped, 1u);
}

INSTANTIATE_TEST_SUITE_P(Loops, HostileLoop, ::testing::ValuesIn(fixture::kNameLoops), fixture::CaseName{});

} // namespace
