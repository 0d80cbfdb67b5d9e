#include "analysis/CategoryTable.h"

#include "analysis/Catalogue.h"
#include "support/FormatSettings.h"

#include <gtest/gtest.h>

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

} // namespace
