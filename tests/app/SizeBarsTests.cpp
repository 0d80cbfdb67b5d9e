// The bars behind the size columns of the window's two lists, as the lists paint them after a real analysis
// and a real search: "Kategorien" shows each analysed row's share of the analysis's total, the hit list each
// hit's share of the largest; the rows' texts are the ones they had without bars.
#include "FormHarness.h"

#include "analysis/Catalogue.h"
#include "app/CategoryRows.h"

#include "support/DriveFixtures.h"
#include "support/FormatSettings.h"
#include "support/Hooks.h"
#include "support/ListPainting.h"
#include "support/Profile.h"
#include "win/Shell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using fixture::kMegabyte;

using fixture::CellOf;

// The bar's length in each row's cell of the column.
std::vector<int> BarLengths(const ui::ListView& list, int column, bool selected = false) {
    const fixture::ListPainting painting(list);
    std::vector<int> lengths;
    for (int row = 0; row < list.Count(); ++row)
        lengths.push_back(painting.Extent(CellOf(list, row, column), fixture::BarColourOf(selected)));
    return lengths;
}

} // namespace

// The analysis window's fixture: 1000 B of user temp files, 512 B in the recycle bin, 2 KB of Chrome cache and
// 4 KB of thumbnails: 7656 B in all.
TEST(CategoryBars, EachAnalysedRowShowsItsShareOfTheTotal) {
    fixture::Profile profile;
    profile.tree.File(L"Local\\Temp\\a.tmp", 1000);
    profile.tree.File(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\data_1", 2048);
    profile.tree.File(L"Local\\Microsoft\\Windows\\Explorer\\thumbcache_32.db", 4096);
    fixture::Hooks overrides;
    overrides.Install<win::hook::QueryRecycleBin>([](SHQUERYRBINFO& info) -> std::optional<HRESULT> {
        info.i64Size = 512;
        info.i64NumItems = 2;
        return S_OK;
    });
    FormHarness h;
    ui::ListView& list = h.Form().Results;
    constexpr int kSize = 1;
    // Before the analysis no row has a figure, and none a bar.
    for (int length : BarLengths(list, kSize))
        EXPECT_EQ(length, 0);

    ASSERT_TRUE(FormHarness::Click(h.Form().ScanButton));
    ASSERT_EQ(h.Form().StatusLabel.Caption(), L"Analyse beendet. Erfasst: 7,48 KB");
    const std::vector<int> lengths = BarLengths(list, kSize);
    ASSERT_EQ(lengths.size(), 11u);
    const RECT cell = CellOf(list, 0, kSize);
    const double whole = static_cast<double>(cell.right - cell.left - 4); // less the bar's margins
    const std::vector<double> shares = {1000, 0, 512, 0, 0, 0, 2048, 0, 0, 0, 4096};
    for (size_t row = 0; row < shares.size(); ++row)
        EXPECT_NEAR(lengths[row], whole * shares[row] / 7656 + (shares[row] > 0 ? 2 : 0), 2) << "row " << row;
    // Their texts are the rows' own.
    EXPECT_EQ(FormHarness::Row(list, 10),
              (std::vector<std::wstring>{list.Cell(10, 0), L"4,00 KB", L"1", L"Analysiert"}));
    EXPECT_EQ(list.Cell(0, kSize), L"1000 B");
}

namespace {

// The finder tab with drive G: chosen, emptied before and after, and the 10 MB limit.
class HitBars : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<FormHarness>();
        ASSERT_NO_FATAL_FAILURE(harness_->OpenFinder(L"G:\\", 0)); // 10 MB
    }
    TForm1& Form() { return harness_->Form(); }

    fixture::ClearedDrive drive_{fixture::kWindowDrive};
    fixture::TempTree tree_{fixture::kWindowDrive};
    fixture::ScopedFormatSettings format_{fixture::kGermanFormat};
    std::unique_ptr<FormHarness> harness_;
};

} // namespace

TEST_F(HitBars, EveryHitShowsItsShareOfTheLargestAndKeepsItInAnotherOrder) {
    tree_.File(L"a\\big.iso", 400 * kMegabyte);
    tree_.File(L"b\\half.bin", 200 * kMegabyte);
    tree_.File(L"quarter.bin", 100 * kMegabyte);
    ASSERT_TRUE(FormHarness::Click(Form().FindButton));
    ui::ListView& list = Form().LargeResults;
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Cell(0, 0), L"400,00 MB");
    EXPECT_EQ(list.Cell(1, 1), L"half.bin");
    const std::vector<int> lengths = BarLengths(list, 0);
    const RECT cell = CellOf(list, 0, 0);
    EXPECT_GE(lengths[0], cell.right - cell.left - 8);
    EXPECT_NEAR(lengths[1], lengths[0] / 2.0, 3);
    EXPECT_NEAR(lengths[2], lengths[0] / 4.0, 3);

    // Smallest first: each row keeps its hit's bar.
    FormHarness::ClickHeader(list, 0);
    ASSERT_EQ(list.Cell(0, 0), L"100,00 MB");
    EXPECT_EQ(BarLengths(list, 0), (std::vector<int>{lengths[2], lengths[1], lengths[0]}));

    // The selected row in the focused list: its bar in the highlight, and its text.
    FormHarness::Select(list, 1);
    list.SetFocus();
    ASSERT_TRUE(list.HoldsFocus());
    EXPECT_NEAR(BarLengths(list, 0, true)[1], lengths[1], 1);
    const fixture::ListPainting painting(list);
    EXPECT_GT(painting.Count(CellOf(list, 1, 0), GetSysColor(COLOR_HIGHLIGHTTEXT)), 10);
}

namespace {

// A bare form, shown: only a shown list keeps what it has to paint again.
class ShownForm : public ui::Form {
public:
    ShownForm() {
        ui::App().Initialize();
        CreateForm({.className = L"OrdaxoBarsTestForm", .caption = L"Test", .clientSize = {500, 300}});
        Show();
    }
};

} // namespace

// A row's analysis grows the total that the bars of the rows before it are shares of: they are drawn again.
TEST(CategoryBars, AnalysedRowHasTheRowsBeforeItDrawnAgain) {
    fixture::ScopedFormatSettings german{fixture::kGermanFormat};
    ShownForm form;
    std::vector<records::CleanupCategory> categories = {analysis::NewCategory(L"Temp", L"T:\\Temp"),
                                                        analysis::NewCategory(L"Cache", L"T:\\Cache")};
    ui::ListView list;
    list.Create(form, {.at = {0, 0, 480, 280}, .checkBoxes = true, .accessibleName = L"Kategorien"});
    app::CategoryRows rows(list, categories, {[] { return false; }, [&form] { return form.Handle(); }});
    list.SetModel(rows.Table());
    ASSERT_EQ(list.Count(), 2);

    categories[0].TotalBytes = 1000;
    categories[0].Analysed = true;
    rows.ShowAnalysed(0, L"Analysiert");
    UpdateWindow(list.Handle());
    RECT first{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list.Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    RECT pending{};
    ASSERT_FALSE(GetUpdateRect(list.Handle(), &pending, FALSE));

    categories[1].TotalBytes = 3000;
    categories[1].Analysed = true;
    rows.ShowAnalysed(1, L"Analysiert");
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(list.Handle(), region, FALSE);
    EXPECT_TRUE(RectInRegion(region, &first));
    DeleteObject(region);
    UpdateWindow(list.Handle());
    EXPECT_NEAR(BarLengths(list, 1)[0], BarLengths(list, 1)[1] / 3.0, 3);
}
