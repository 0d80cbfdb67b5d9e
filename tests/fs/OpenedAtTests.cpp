#include "fs/OpenedAt.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct EntryNameCase {
    const char* name;
    const wchar_t* opened; // the entry's opened name
    const wchar_t* folder; // the opened name of the folder it was listed in
    const wchar_t* entry;  // its listed name
    bool matches;
    friend std::ostream& operator<<(std::ostream& out, const EntryNameCase& c) { return out << c.name; }
};

const EntryNameCase kEntryNames[] = {
    {"EntryOfTheFolder", L"T:\\a\\f.tmp", L"T:\\a", L"f.tmp", true},
    {"LetterCaseAside", L"t:\\A\\F.TMP", L"T:\\a", L"f.tmp", true},
    // A drive root's opened name ends in its backslash; no second one comes between.
    {"EntryOfADriveRoot", L"T:\\f.tmp", L"T:\\", L"f.tmp", true},
    {"TwoBackslashesAfterADriveRoot", L"T:\\\\f.tmp", L"T:\\", L"f.tmp", false},
    {"AnotherEntryOfTheFolder", L"T:\\a\\g.tmp", L"T:\\a", L"f.tmp", false},
    {"SameNameInAnotherFolder", L"T:\\b\\f.tmp", L"T:\\a", L"f.tmp", false},
    {"SameNameInAFolderWhoseNameGoesOn", L"T:\\ab\\f.tmp", L"T:\\a", L"f.tmp", false},
    {"NoBackslashBetween", L"T:\\af.tmp", L"T:\\a", L"f.tmp", false},
    {"ALongerName", L"T:\\a\\f.tmpx", L"T:\\a", L"f.tmp", false},
    {"AShorterName", L"T:\\a\\f.tm", L"T:\\a", L"f.tmp", false},
    {"TheFolderItself", L"T:\\a", L"T:\\a", L"f.tmp", false},
    {"EntryUnnamed", L"", L"T:\\a", L"f.tmp", false},
    {"FolderUnnamed", L"\\f.tmp", L"", L"f.tmp", false},
};

class OpenedEntryName : public ::testing::TestWithParam<EntryNameCase> {};

TEST_P(OpenedEntryName, IsTheFoldersOpenedNameFollowedByTheEntrysOwn) {
    const EntryNameCase& c = GetParam();
    EXPECT_EQ(fs::NamesEntryOf(c.opened, c.folder, c.entry), c.matches);
}

INSTANTIATE_TEST_SUITE_P(Names, OpenedEntryName, ::testing::ValuesIn(kEntryNames), fixture::CaseName{});

} // namespace
