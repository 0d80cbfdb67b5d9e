#include "fs/FormatSize.h"
#include "support/FormatSettings.h"

#include <gtest/gtest.h>

using fs::CurrentFormatSettings;
using fs::FormatSettings;
using fs::FormatSize;
using fs::ReadRegionalFormatSettings;
using fs::SetFormatSettings;

namespace {

class FormatSizeWith : public ::testing::Test {
protected:
    void Use(wchar_t decimalSeparator) { SetFormatSettings({decimalSeparator, L':'}); }

private:
    fixture::ScopedFormatSettings saved_;
};

struct SizeCase {
    std::uint64_t bytes;
    const wchar_t* german;
    const wchar_t* english;
};

const SizeCase kCases[] = {
    {0, L"0 B", L"0 B"},
    {1023, L"1023 B", L"1023 B"},
    {1024, L"1,00 KB", L"1.00 KB"},
    {1152, L"1,13 KB", L"1.13 KB"}, // half rounded up
    {1048575, L"1024,00 KB", L"1024.00 KB"},
    {1048576, L"1,00 MB", L"1.00 MB"},
    {1073741823, L"1024,00 MB", L"1024.00 MB"},
    {1073741824, L"1,00 GB", L"1.00 GB"},
    {1099511627776, L"1024,00 GB", L"1024.00 GB"}, // no larger unit
    {104857600, L"100,00 MB", L"100.00 MB"},
    {511430000000, L"476,31 GB", L"476.31 GB"},
    {UINT64_MAX, L"17179869184,00 GB", L"17179869184.00 GB"},
};

TEST_F(FormatSizeWith, CommaAndPointGiveTheSameFiguresForEveryUnit) {
    for (const SizeCase& c : kCases) {
        Use(L',');
        EXPECT_EQ(FormatSize(c.bytes), c.german) << c.bytes;
        Use(L'.');
        EXPECT_EQ(FormatSize(c.bytes), c.english) << c.bytes;
    }
}

TEST(FormatSettings, RegionalSettingsGiveSingleCharacterSeparators) {
    FormatSettings settings = ReadRegionalFormatSettings();
    EXPECT_NE(settings.decimalSeparator, L'\0');
    EXPECT_NE(settings.timeSeparator, L'\0');
}

} // namespace
