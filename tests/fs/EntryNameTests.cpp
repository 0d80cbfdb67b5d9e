#include "fs/EntryName.h"
#include "support/CaseName.h"
#include "support/LinuxNames.h"
#include "support/TempTree.h"
#include "win/Files.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct NameCase {
    const char* name;
    const wchar_t* entry; // the listed name
    bool joinable;
    bool singleComponent;
    friend std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.name; }
};

const NameCase kNames[] = {
    {"PlainName", L"Temp", true, true},
    {"NameWithBlankInside", L"Profile 1", true, true},
    {"DotFile", L".cache", true, true},
    {"LeadingDots", L"..x", true, true},
    {"LeadingBlank", L" x", true, true},
    // Windows resolves these to their sibling without the trailing dots and blanks.
    {"TrailingDotNamesItsSibling", L"x.", false, true},
    {"TrailingBlankNamesItsSibling", L"x ", false, true},
    {"TrailingDotsAndBlanks", L"data . .", false, true},
    {"TrailingDotAfterAnExtension", L"big.iso.", false, true},
    {"Dot", L".", false, true},
    {"DotDot", L"..", false, true},
    {"ThreeDots", L"...", false, true},
    {"DotsAndBlanks", L". . ", false, true},
    {"DotDotBlank", L".. ", false, true},
    {"Blank", L" ", false, true},
    {"TwoBlanks", L"  ", false, true},
    {"Empty", L"", false, false},
    {"BackslashToParent", L"..\\loopy", false, false},
    {"BackslashInside", L"z\\..\\..\\lp", false, false},
    {"TrailingBackslash", L"x\\", false, false},
    {"ForwardSlash", L"a/b", false, false},
    {"Colon", L"a:b", false, false},
    {"DriveName", L"C:", false, false},
    {"StreamName", L"file.txt:hidden", false, false},
};

class EntryName : public ::testing::TestWithParam<NameCase> {};

TEST_P(EntryName, JoinableOnlyWhenItStaysAChildOfItsFolder) {
    EXPECT_EQ(fs::IsJoinableEntryName(GetParam().entry), GetParam().joinable);
}

TEST_P(EntryName, OneComponentUnlessEmptyOrHoldingADelimiterOrAColon) {
    EXPECT_EQ(fs::IsSingleComponentName(GetParam().entry), GetParam().singleComponent);
}

INSTANTIATE_TEST_SUITE_P(Names, EntryName, ::testing::ValuesIn(kNames), fixture::CaseName{});

// Every name the folder's listing gives, "." and ".." included.
std::set<std::wstring> ListedNames(const fixture::TempTree& tree) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW entry;
    win::FindResult listing = win::FindFirst(tree.Path(L"*"), entry);
    if (!listing.find) return names;
    do {
        names.insert(entry.cFileName);
    } while (win::FindNext(listing.find, entry) == ERROR_SUCCESS);
    return names;
}

// The reason for the check: Wine lists Linux names as they are, delimiters and all.
TEST(WineFileSystem, LinuxNamesWithDelimitersAreListedAsTheyAre) {
    fixture::TempTree tree;
    fixture::LinuxFolder(tree.Root(), "..\\loopy");
    fixture::LinuxFolder(tree.Root(), "a:b");
    fixture::LinuxFolder(tree.Root(), " ");
    fixture::LinuxFile(tree.Root(), "f\\g", 3);

    EXPECT_EQ(ListedNames(tree), (std::set<std::wstring>{L".", L"..", L"..\\loopy", L"a:b", L" ", L"f\\g"}));
}

// The reason for the trailing-dot rule: listed as they are, such names open their sibling once joined.
TEST(WineFileSystem, NamesEndingInADotOrABlankAreListedButOpenTheirSibling) {
    fixture::TempTree tree;
    tree.File(L"abc", 3);
    fixture::LinuxFile(tree.Root(), "abc.", 5);
    fixture::LinuxFile(tree.Root(), "abc ", 7);

    EXPECT_EQ(ListedNames(tree), (std::set<std::wstring>{L".", L"..", L"abc", L"abc.", L"abc "}));

    for (const wchar_t* name : {L"abc.", L"abc "}) {
        const win::OpenResult opened =
            win::CreateFile(tree.Path(name), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, OPEN_EXISTING, 0);
        ASSERT_TRUE(opened.file) << opened.error;
        BY_HANDLE_FILE_INFORMATION info;
        ASSERT_TRUE(win::GetFileInformation(opened.file, info));
        EXPECT_EQ(info.nFileSizeLow, 3u) << "the size of abc";
    }
}

} // namespace
