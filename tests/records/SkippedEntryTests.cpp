#include "records/SkippedEntry.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <ostream>

namespace {

using records::SkippedEntry;
using records::SkipReason;

struct ReasonCase {
    const char* name;
    SkipReason reason;
    DWORD error;
    const wchar_t* text;
    friend std::ostream& operator<<(std::ostream& out, const ReasonCase& c) { return out << c.name; }
};

const ReasonCase kReasons[] = {
    {"Link", SkipReason::Link, 0, L"Verknüpfung"},
    {"ReadOnly", SkipReason::ReadOnly, 0, L"schreibgeschützt"},
    {"SystemFile", SkipReason::SystemFile, 0, L"Systemdatei"},
    {"SeveralHardLinks", SkipReason::SeveralHardLinks, 0, L"mehrere harte Links"},
    {"NotAFile", SkipReason::NotAFile, 0, L"keine gewöhnliche Datei"},
    {"Unreadable", SkipReason::Unreadable, ERROR_ACCESS_DENIED, L"nicht lesbar (Fehler 5)"},
    {"UnreadableWithoutErrorCode", SkipReason::Unreadable, 0, L"nicht lesbar"},
    {"FolderNotSafe", SkipReason::FolderNotSafe, 0, L"Ordner nicht sicher erreichbar"},
    {"ListingBroken", SkipReason::ListingBroken, ERROR_NETNAME_DELETED, L"Liste abgebrochen (Fehler 64)"},
    {"UnjoinableName", SkipReason::UnjoinableName, 0, L"unzulässiger Name"},
    {"AlreadyCaptured", SkipReason::AlreadyCaptured, 0, L"bereits erfasst"},
};

class SkipReasonText : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(SkipReasonText, SaysWhyInPlainWords) {
    const SkippedEntry entry{L"T:\\x", GetParam().reason, GetParam().error, std::nullopt};
    EXPECT_EQ(records::SkipReasonText(entry), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkipReasonText, ::testing::ValuesIn(kReasons), fixture::CaseName{});

BY_HANDLE_FILE_INFORMATION Information(DWORD attributes, DWORD links) {
    BY_HANDLE_FILE_INFORMATION info{};
    info.dwFileAttributes = attributes;
    info.nNumberOfLinks = links;
    return info;
}

TEST(RefusalOf, NamesTheFirstReasonThatRefusesACapture) {
    EXPECT_EQ(records::RefusalOf(Information(FILE_ATTRIBUTE_ARCHIVE, 1)), std::nullopt);
    EXPECT_EQ(records::RefusalOf(Information(FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY, 1)),
              SkipReason::Link);
    EXPECT_EQ(records::RefusalOf(Information(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM, 2)),
              SkipReason::ReadOnly);
    EXPECT_EQ(records::RefusalOf(Information(FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN, 1)),
              SkipReason::SystemFile);
    EXPECT_EQ(records::RefusalOf(Information(0, 2)), SkipReason::SeveralHardLinks);
    EXPECT_EQ(records::RefusalOf(Information(FILE_ATTRIBUTE_DIRECTORY, 1)), SkipReason::NotAFile);
    EXPECT_EQ(records::RefusalOf(Information(0, 0)), SkipReason::NotAFile);
}

// Refuses exactly what the scanner refuses: any of read-only, system, directory, reparse point, or a link
// count other than one; hidden, archive and the like never refuse.
TEST(RefusalOf, RefusesExactlyTheAttributesOfTheMaskAndLinkCountsOtherThanOne) {
    const DWORD bits[] = {FILE_ATTRIBUTE_READONLY,      FILE_ATTRIBUTE_HIDDEN,  FILE_ATTRIBUTE_SYSTEM,
                          FILE_ATTRIBUTE_DIRECTORY,     FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_TEMPORARY,
                          FILE_ATTRIBUTE_REPARSE_POINT, FILE_ATTRIBUTE_OFFLINE, FILE_ATTRIBUTE_NOT_CONTENT_INDEXED};
    for (unsigned combination = 0; combination < (1u << std::size(bits)); ++combination) {
        DWORD attributes = 0;
        for (size_t i = 0; i < std::size(bits); ++i)
            if (combination & (1u << i)) attributes |= bits[i];
        for (DWORD links : {0u, 1u, 2u, 5u}) {
            const bool refused = (attributes & 0x415) != 0 || links != 1;
            EXPECT_EQ(records::RefusalOf(Information(attributes, links)).has_value(), refused)
                << std::hex << attributes << " links " << links;
        }
    }
}

} // namespace
