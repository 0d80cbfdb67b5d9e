#include "fs/DisplayOrder.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

struct OrderCase {
    const char* name;
    const wchar_t* first;
    const wchar_t* second;
    int order; // -1: first before second, 0: equal, 1: second before first
    friend std::ostream& operator<<(std::ostream& out, const OrderCase& c) { return out << c.name; }
};

const OrderCase kOrderCases[] = {
    {"DigitsAsNumbers", L"file2", L"file10", -1},
    {"DigitsAsNumbersWhateverTheCase", L"File2", L"file10", -1},
    {"CaseIgnored", L"Bericht.TXT", L"bericht.txt", 0},
    {"LowerBeforeUpperOnlyByLetter", L"apple", L"Zebra", -1},
    {"UmlautAmongItsLetter", L"Äpfel", L"Birne", -1},
    {"ShorterPrefixFirst", L"film", L"film1", -1},
    {"NumberInsideAPath", L"C:\\Daten\\Teil 9\\a", L"C:\\Daten\\Teil 10\\a", -1},
    {"EmptyFirst", L"", L"a", -1},
    {"BothEmpty", L"", L"", 0},
};

class DisplayOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DisplayOrder, ComparisonAndSortKeysAgree) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(Sign(fs::CompareDisplayText(c.first, c.second)), c.order);
    EXPECT_EQ(Sign(fs::CompareDisplayText(c.second, c.first)), -c.order);
    const std::string first = fs::DisplaySortKey(c.first), second = fs::DisplaySortKey(c.second);
    EXPECT_EQ(Sign(first.compare(second)), c.order);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayOrder, ::testing::ValuesIn(kOrderCases), fixture::CaseName{});

// The keys stand in for the comparison in every sort, so they must agree with it on every pair.
TEST(DisplaySortKey, OrdersEveryPairAsTheComparisonDoes) {
    const std::vector<std::wstring> texts = {L"a",
                                             L"A",
                                             L"b",
                                             L"file1",
                                             L"file01",
                                             L"file001.txt",
                                             L"file10",
                                             L"file2",
                                             L"file2.txt",
                                             L"file 2",
                                             L"Ärger",
                                             L"Arm",
                                             L"Öl",
                                             L"ol",
                                             L"straße",
                                             L"strasse",
                                             L"x-1",
                                             L"x_1",
                                             L"x1",
                                             L"~tmp",
                                             L"$Recycle",
                                             L"C:\\a\\b",
                                             L"C:\\a b",
                                             L"C:\\ab",
                                             L"9999999999999999999",
                                             L"10000000000000000000",
                                             L"video.MKV",
                                             L"Video.mkv",
                                             L"#1",
                                             L"1#",
                                             L"",
                                             L"αβγ",
                                             L"日本"};
    for (const std::wstring& a : texts)
        for (const std::wstring& b : texts)
            EXPECT_EQ(Sign(fs::DisplaySortKey(a).compare(fs::DisplaySortKey(b))), Sign(fs::CompareDisplayText(a, b)))
                << "\"" << testing::PrintToString(a) << "\" vs \"" << testing::PrintToString(b) << "\"";
}

TEST(DisplaySortKey, LongTextGetsItsWholeKey) {
    const std::wstring stem(3000, L'x');
    EXPECT_LT(fs::DisplaySortKey(stem + L"2"), fs::DisplaySortKey(stem + L"10"));
    EXPECT_EQ(fs::DisplaySortKey(stem + L"A"), fs::DisplaySortKey(stem + L"a"));
}

TEST(DisplayRanks, FollowTheOrderWithEqualTextsSharingARank) {
    const std::vector<std::wstring> texts = {L"file10", L"B", L"file2", L"b", L"", L"Äpfel"};
    const std::vector<std::uint32_t> ranks = fs::DisplayRanks(texts.size(), [&](size_t i) { return texts[i]; });
    EXPECT_EQ(ranks, (std::vector<std::uint32_t>{4, 2, 3, 2, 0, 1}));
    EXPECT_TRUE(fs::DisplayRanks(0, [](size_t) { return std::wstring(); }).empty());
}

TEST(StableSortPositions, EqualKeysKeepTheirOrderInBothDirections) {
    const std::vector<int> keys = {2, 1, 2, 1, 3};
    auto keyOf = [&](size_t i) { return keys[i]; };
    std::vector<size_t> positions = {0, 1, 2, 3, 4};
    fs::StableSortPositions(positions, keyOf, false);
    EXPECT_EQ(positions, (std::vector<size_t>{1, 3, 0, 2, 4}));
    positions = {0, 1, 2, 3, 4};
    fs::StableSortPositions(positions, keyOf, true);
    EXPECT_EQ(positions, (std::vector<size_t>{4, 0, 2, 1, 3}));
}

// The ranks of a text column are made once: a list re-keyed on every header click would ask every row's text
// again (a sort key costs a system call per row).
TEST(RowOrder, RanksATextColumnAtItsFirstSortAndKeepsTheRanksUntilReset) {
    const std::vector<std::wstring> texts = {L"file10", L"B", L"file2", L"a"};
    int asked = 0;
    auto textOf = [&](size_t i) {
        ++asked;
        return texts[i];
    };
    fs::RowOrder order;
    order.Reset(texts.size());
    order.SortByText(0, textOf, false);
    EXPECT_EQ(asked, 4);
    auto shown = [&] {
        std::vector<std::wstring> rows;
        for (size_t row = 0; row < order.Count(); ++row)
            rows.push_back(texts[order.Position(row)]);
        return rows;
    };
    EXPECT_EQ(shown(), (std::vector<std::wstring>{L"a", L"B", L"file2", L"file10"}));
    order.SortByText(0, textOf, true);
    order.Restore();
    order.SortByText(0, textOf, true);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(shown(), (std::vector<std::wstring>{L"file10", L"file2", L"B", L"a"}));
    EXPECT_EQ(order.RowOf(3), 3u); // "a" is shown last
    EXPECT_EQ(order.RowOf(4), 4u); // no such row: Count()
    // Another column has ranks of its own; new rows drop the ranks kept.
    order.SortByText(1, textOf, false);
    EXPECT_EQ(asked, 8);
    order.Reset(texts.size());
    EXPECT_EQ(shown(), texts);
    order.SortByText(0, textOf, false);
    EXPECT_EQ(asked, 12);
}

} // namespace
