#include "analysis/Catalogue.h"
#include "analysis/CategoryScanner.h"

#include "support/CaseName.h"
#include "support/LinuxNames.h"
#include "support/Profile.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using fixture::LinuxFile;
using fixture::LinuxFolder;
using fixture::TempTree;

// A walk that a joined name turned into a loop would never end: past this many dispatches it is cancelled,
// so such a fault fails the test instead of hanging it.
constexpr int kRunawayDispatches = 200;

struct Scanned {
    records::CleanupCategory category;
    int dispatches = 0;
    std::vector<std::wstring> paths;
};

Scanned Scan(const std::wstring& root) {
    Scanned scanned;
    scanned.category.Name = L"Test";
    scanned.category.Path = root;
    fixture::RecordingHost host;
    host.onPump = [&] { host.cancel = ++scanned.dispatches > kRunawayDispatches; };
    analysis::ScanCategory(scanned.category, host);
    for (const records::ScannedFile& file : scanned.category.Files)
        scanned.paths.push_back(file.Path);
    std::sort(scanned.paths.begin(), scanned.paths.end());
    return scanned;
}

struct HostileCase {
    const char* name;
    // Makes the hostile entry in the category root (Linux side); the root holds an empty folder "sub", and beside
    // the root lies "outside" with two files.
    std::function<void(const std::wstring& root)> arrange;
    friend std::ostream& operator<<(std::ostream& out, const HostileCase& c) { return out << c.name; }
};

const HostileCase kHostile[] = {
    {"FolderNamedUpAndOut", [](const std::wstring& root) { LinuxFolder(root, "..\\outside"); }},
    {"FolderThroughASubfolder", [](const std::wstring& root) { LinuxFolder(root, "sub\\..\\..\\outside"); }},
    {"FileNamedUpAndOut", [](const std::wstring& root) { LinuxFile(root, "..\\outside\\o1.tmp", 0); }},
    {"FolderWithAColon",
     [](const std::wstring& root) {
         LinuxFolder(root, "a:b");
         LinuxFile(root, "a:b/inside.tmp", 5);
     }},
    {"FileNamingASiblingAgain", [](const std::wstring& root) { LinuxFile(root, "sub\\..\\in.tmp", 0); }},
    {"BlankFolderNamesTheRootAgain",
     [](const std::wstring& root) {
         LinuxFolder(root, " ");
         LinuxFile(root, " /inside.tmp", 5);
     }},
    {"DotsFolderNamesTheRootAgain",
     [](const std::wstring& root) {
         LinuxFolder(root, "...");
         LinuxFile(root, ".../inside.tmp", 5);
     }},
    {"DotDotBlankFolderNamesTheParent", [](const std::wstring& root) { LinuxFolder(root, ".. "); }},
    // Windows drops trailing dots and blanks: walked, these would be the real "sub" under another name.
    {"FolderWithATrailingDotNamesItsSibling",
     [](const std::wstring& root) {
         LinuxFolder(root, "sub.");
         LinuxFile(root, "sub./inside.tmp", 5);
     }},
    {"FolderWithTrailingBlanksNamesItsSibling",
     [](const std::wstring& root) {
         LinuxFolder(root, "sub  ");
         LinuxFile(root, "sub  /inside.tmp", 5);
     }},
};

class HostileEntry : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileEntry, ScannerCountsOneSkipAndNeverJoinsTheName) {
    TempTree tree;
    tree.File(L"outside\\o1.tmp", 10);
    tree.File(L"outside\\o2.tmp", 10);
    const std::wstring root = tree.Folder(L"Temp");
    const std::wstring inside = tree.File(L"Temp\\in.tmp", 10);
    tree.Folder(L"Temp\\sub"); // real, so that the safe-path check alone would let a joined name through
    GetParam().arrange(root);

    Scanned scanned = Scan(root);
    EXPECT_EQ(scanned.paths, std::vector<std::wstring>{inside});
    EXPECT_EQ(scanned.category.TotalBytes, 10u);
    EXPECT_EQ(scanned.category.SkippedCount, 1u);
    EXPECT_TRUE(scanned.category.Incomplete);
    EXPECT_FALSE(scanned.category.Missing);
}

INSTANTIATE_TEST_SUITE_P(Names, HostileEntry, ::testing::ValuesIn(kHostile), fixture::CaseName{});

class HostileLoop : public ::testing::TestWithParam<fixture::NameLoop> {};

TEST_P(HostileLoop, ScanEndsAndCountsOneSkip) {
    TempTree tree;
    const std::wstring root = fixture::MakeNameLoop(tree, GetParam());
    const std::wstring file = tree.File(std::wstring(GetParam().folder) + L"\\a.tmp", 10);

    Scanned scanned = Scan(root);
    EXPECT_LT(scanned.dispatches, kRunawayDispatches) << "the walk ran in a loop";
    EXPECT_EQ(scanned.paths, std::vector<std::wstring>{file});
    EXPECT_EQ(scanned.category.SkippedCount, 1u);
}

INSTANTIATE_TEST_SUITE_P(Loops, HostileLoop, ::testing::ValuesIn(fixture::kNameLoops), fixture::CaseName{});

std::vector<std::wstring> CategoryNames() {
    std::vector<std::wstring> names;
    for (const records::CleanupCategory& category : analysis::BuildCategoryList(analysis::ReadCatalogueBases()))
        names.push_back(category.Name);
    return names;
}

// The catalogue of a profile whose only real profile folders are Chrome's "Default" and Firefox's "ab12.default".
const std::vector<std::wstring> kRealProfilesOnly = {
    L"Benutzer: temporäre Dateien",       L"Windows: temporäre Dateien",      L"Papierkorb",
    L"Windows-Fehlerberichte (Benutzer)", L"Windows-Fehlerberichte (System)", L"Absturzdateien (Benutzer)",
    L"Chrome: Cache (Default)",           L"Chrome: Code Cache (Default)",    L"Chrome: GPU Cache (Default)",
    L"Firefox: Cache (ab12.default)",     L"DirectX: Shader-Cache",           L"Miniaturansichten-Cache"};

// A profile folder's name becomes part of a category root: one that leads elsewhere is no profile.
TEST(HostileEntry, CatalogueIgnoresBrowserAndFirefoxProfileFoldersWithHostileNames) {
    fixture::Profile profile;
    const std::wstring chrome = profile.tree.Folder(L"Local\\Google\\Chrome\\User Data");
    profile.tree.Folder(L"Local\\Google\\Chrome\\User Data\\Default");
    profile.tree.Folder(L"Elsewhere\\Cache");
    LinuxFolder(chrome, "Profile 1\\..\\..\\..\\..\\..\\Elsewhere");
    LinuxFolder(chrome, "Profile :x");
    const std::wstring firefox = profile.tree.Folder(L"Local\\Mozilla\\Firefox\\Profiles");
    profile.tree.Folder(L"Local\\Mozilla\\Firefox\\Profiles\\ab12.default");
    for (const char* name : {"..\\..\\..\\..\\..\\Elsewhere", "a:b", "...", " "})
        LinuxFolder(firefox, name);

    EXPECT_EQ(CategoryNames(), kRealProfilesOnly);
}

// Windows drops the trailing dots and blanks: such a profile's caches would be the real profile's again.
TEST(HostileEntry, CatalogueIgnoresProfileFoldersWhoseNamesEndInADotOrABlank) {
    fixture::Profile profile;
    const std::wstring chrome = profile.tree.Folder(L"Local\\Google\\Chrome\\User Data");
    profile.tree.Folder(L"Local\\Google\\Chrome\\User Data\\Default");
    const std::wstring firefox = profile.tree.Folder(L"Local\\Mozilla\\Firefox\\Profiles");
    profile.tree.Folder(L"Local\\Mozilla\\Firefox\\Profiles\\ab12.default");
    for (const char* name : {"Profile 1.", "Profile 1 ", "Default ."})
        LinuxFolder(chrome, name);
    for (const char* name : {"ab12.default.", "ab12.default "})
        LinuxFolder(firefox, name);

    EXPECT_EQ(CategoryNames(), kRealProfilesOnly);
}

} // namespace
