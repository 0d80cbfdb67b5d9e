#include "fs/EntryName.h"
#include "fs/WinOps.h"
#include "support/CaseName.h"
#include "support/LinuxNames.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct NameCase {
    const char* name;
    const wchar_t* entry; // the listed name
    bool joinable;
    friend std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.name; }
};

const NameCase kNames[] = {
    {"PlainName", L"Temp", true},
    {"NameWithBlankInside", L"Profile 1", true},
    {"DotFile", L".cache", true},
    {"LeadingDots", L"..x", true},
    {"TrailingDotKeepsAName", L"x.", true},
    {"TrailingBlankKeepsAName", L"x ", true},
    {"Dot", L".", false},
    {"DotDot", L"..", false},
    {"ThreeDots", L"...", false},
    {"DotsAndBlanks", L". . ", false},
    {"DotDotBlank", L".. ", false},
    {"Blank", L" ", false},
    {"Empty", L"", false},
    {"BackslashToParent", L"..\\loopy", false},
    {"BackslashInside", L"z\\..\\..\\lp", false},
    {"TrailingBackslash", L"x\\", false},
    {"ForwardSlash", L"a/b", false},
    {"Colon", L"a:b", false},
    {"DriveName", L"C:", false},
    {"StreamName", L"file.txt:hidden", false},
};

class EntryName : public ::testing::TestWithParam<NameCase> {};

TEST_P(EntryName, JoinableOnlyWhenItStaysAChildOfItsFolder) {
    EXPECT_EQ(fs::IsJoinableEntryName(GetParam().entry), GetParam().joinable);
}

INSTANTIATE_TEST_SUITE_P(Names, EntryName, ::testing::ValuesIn(kNames), fixture::CaseName{});

// The reason for the check: Wine lists Linux names as they are, delimiters and all.
TEST(WineFileSystem, LinuxNamesWithDelimitersAreListedAsTheyAre) {
    fixture::TempTree tree;
    fixture::LinuxFolder(tree.Root(), "..\\loopy");
    fixture::LinuxFolder(tree.Root(), "a:b");
    fixture::LinuxFolder(tree.Root(), " ");
    fixture::LinuxFile(tree.Root(), "f\\g", 3);

    std::set<std::wstring> names;
    WIN32_FIND_DATAW entry;
    win::FindResult listing = win::FindFirst(tree.Path(L"*"), entry);
    ASSERT_TRUE(listing.find);
    do {
        names.insert(entry.cFileName);
    } while (win::FindNext(listing.find, entry) == ERROR_SUCCESS);
    EXPECT_EQ(names, (std::set<std::wstring>{L".", L"..", L"..\\loopy", L"a:b", L" ", L"f\\g"}));
}

} // namespace
