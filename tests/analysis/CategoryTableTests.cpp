#include "analysis/CategoryTable.h"

#include "analysis/Catalogue.h"
#include "support/CaseName.h"
#include "support/FormatSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> RowTexts(const analysis::CategoryTable& table, int row) {
    std::vector<std::wstring> texts;
    for (int column = 0; column < static_cast<int>(table.Columns().size()); ++column)
        texts.push_back(table.CellText(row, column));
    return texts;
}

// A row shows its record's figures and status only once the record is marked analysed: a status given to a row
// whose record is new again (the catalogue rebuilt before the next analysis) is not shown.
TEST(CategoryTable, RowsShowDashesAndBereitUntilTheRecordIsAnalysed) {
    fixture::ScopedFormatSettings german{fixture::kGermanFormat};
    std::vector<records::CleanupCategory> categories = {analysis::NewCategory(L"Temp", L"T:\\Temp"),
                                                        analysis::NewCategory(L"Papierkorb", L"")};
    analysis::CategoryTable table(categories);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(RowTexts(table, 0), (std::vector<std::wstring>{L"Temp", L"--", L"--", L"Bereit"}));

    categories[0].TotalBytes = 1536;
    categories[0].FileCount = 12;
    table.SetStatus(0, L"Abgebrochen");
    EXPECT_EQ(RowTexts(table, 0), (std::vector<std::wstring>{L"Temp", L"--", L"--", L"Bereit"}));
    categories[0].Analysed = true;
    EXPECT_EQ(RowTexts(table, 0), (std::vector<std::wstring>{L"Temp", L"1,50 KB", L"12", L"Abgebrochen"}));

    EXPECT_EQ(RowTexts(table, 1), (std::vector<std::wstring>{L"Papierkorb", L"--", L"--", L"Bereit"}));
    categories[0] = analysis::NewCategory(L"Temp", L"T:\\Temp");
    EXPECT_EQ(RowTexts(table, 0), (std::vector<std::wstring>{L"Temp", L"--", L"--", L"Bereit"}));
    EXPECT_EQ(table.CellText(2, 0), L"");
    EXPECT_EQ(table.CellText(0, 4), L"");
}

// ---- the size column's bars ----

struct Category {
    std::uint64_t bytes;
    bool analysed;
};

struct ShareCase {
    const char* name;
    std::vector<Category> categories;
    std::vector<double> shares; // each row's bar (negative: none)
    friend std::ostream& operator<<(std::ostream& out, const ShareCase& c) { return out << c.name; }
};

const ShareCase kShareCases[] = {
    {"OneRowIsTheWhole", {{5000, true}}, {1.0}},
    {"SharesOfTheTotal", {{3000, true}, {1000, true}, {0, true}}, {0.75, 0.25, 0.0}},
    {"EqualRowsShareAlike", {{10, true}, {10, true}, {10, true}, {10, true}}, {0.25, 0.25, 0.25, 0.25}},
    // Nothing captured: no bars, not bars of nothing.
    {"ZeroTotalShowsNoBars", {{0, true}, {0, true}}, {-1.0, -1.0}},
    // Rows not yet analysed (an analysis still running, or cancelled) show none and count for nothing, whatever
    // their records hold.
    {"RowsNotAnalysedShowNoneAndCountForNothing", {{1000, true}, {9000, false}, {3000, true}}, {0.25, -1.0, 0.75}},
    {"NothingAnalysed", {{1000, false}}, {-1.0}},
    {"BeyondThirtyTwoBits", {{0x300000000ull, true}, {0x100000000ull, true}}, {0.75, 0.25}},
};

class CategoryShares : public ::testing::TestWithParam<ShareCase> {};

TEST_P(CategoryShares, AnalysedRowsShowTheirShareOfTheAnalysisTotal) {
    const ShareCase& c = GetParam();
    std::vector<records::CleanupCategory> categories;
    for (const Category& each : c.categories) {
        categories.push_back(analysis::NewCategory(L"K", L"T:\\K"));
        categories.back().TotalBytes = each.bytes;
        categories.back().Analysed = each.analysed;
    }
    const analysis::CategoryTable table(categories);
    EXPECT_TRUE(table.HasBars());
    for (int row = 0; row < table.RowCount(); ++row) {
        EXPECT_DOUBLE_EQ(table.BarShare(row, 1), c.shares[static_cast<size_t>(row)]) << "row " << row;
        for (int column : {0, 2, 3})
            EXPECT_LT(table.BarShare(row, column), 0) << "column " << column;
    }
    EXPECT_LT(table.BarShare(table.RowCount(), 1), 0);
    EXPECT_LT(table.BarShare(-1, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CategoryShares, ::testing::ValuesIn(kShareCases), fixture::CaseName{});

} // namespace
