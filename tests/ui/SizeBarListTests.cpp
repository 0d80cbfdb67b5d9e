// The bars behind a list's cells, as the list paints itself: read back from its own painting (WM_PRINTCLIENT
// into a bitmap), for the two layouts the window has: a bar in a later, left-aligned column of a list with ticks
// and stored rows (the categories), and in the right-aligned first column of a list with virtual rows (the hits).
#include "TestForm.h"
#include "support/CaseName.h"
#include "support/ListPainting.h"

#include "ui/Controls.h"
#include "ui/SizeBar.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Layout {
    const char* name;
    bool virtualRows;
    bool checkBoxes;
    int barColumn;
    friend std::ostream& operator<<(std::ostream& out, const Layout& l) { return out << l.name; }
};

const Layout kLayouts[] = {
    {"LaterColumnOfStoredRows", false, true, 1},
    {"RightAlignedFirstColumnOfVirtualRows", true, false, 0},
};

// Rows with a text per cell and a share for the bar column (negative: none); counts the shares asked for.
class BarRows : public ui::TableModel {
public:
    explicit BarRows(int barColumn) : barColumn_(barColumn) {
        if (barColumn == 0)
            columns_ = {{L"Größe", 110, true}, {L"Name", 120}, {L"Pfad", 200}};
        else
            columns_ = {{L"Name", 120}, {L"Größe", 110}, {L"Pfad", 200}};
    }
    const std::vector<ui::TableColumn>& Columns() const override { return columns_; }
    int RowCount() const override { return static_cast<int>(shares.size()); }
    std::wstring CellText(int row, int column) const override {
        if (row < 0 || row >= RowCount()) return {};
        if (column == barColumn_) return std::to_wstring(row + 1) + L",00 MB";
        return (column == 0 || (barColumn_ == 0 && column == 1) ? L"Zeile " : L"T:\\Zeile ") + std::to_wstring(row);
    }
    bool HasBars() const override { return bars; }
    double BarShare(int row, int column) const override {
        ++asked;
        if (column != barColumn_ || row < 0 || row >= RowCount()) return -1;
        return shares[static_cast<size_t>(row)];
    }

    std::vector<double> shares;
    bool bars = true;
    mutable int asked = 0;

private:
    int barColumn_;
    std::vector<ui::TableColumn> columns_;
};

class SizeBarList : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        list.Create(form, {.at = {0, 0, 480, 280},
                           .checkBoxes = GetParam().checkBoxes,
                           .virtualRows = GetParam().virtualRows,
                           .accessibleName = L"Liste",
                           .tabOrder = 0});
    }
    void Show(std::vector<double> shares) {
        model.shares = std::move(shares);
        list.SetModel(model);
    }
    // The bar column's cell of the row.
    RECT CellOf(int row) const { return fixture::CellOf(list, row, GetParam().barColumn); }
    static COLORREF System(int index) { return GetSysColor(index); }
    static COLORREF PlainBar() { return fixture::BarColourOf(false); }
    static COLORREF SelectedBar() { return fixture::BarColourOf(true); }
    std::vector<std::wstring> Texts(int row) const {
        std::vector<std::wstring> texts;
        for (int column = 0; column < 3; ++column) {
            std::wstring text(256, L'\0');
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = text.data();
            item.cchTextMax = 256;
            text.resize(static_cast<size_t>(SendMessageW(list.Handle(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                                         reinterpret_cast<LPARAM>(&item))));
            texts.push_back(text);
        }
        return texts;
    }

    TestForm form{SIZE{500, 300}};
    ui::ListView list;
    BarRows model{GetParam().barColumn};
};

} // namespace

TEST_P(SizeBarList, BarLengthFollowsTheRowsShareAndRowsWithoutOneShowNone) {
    Show({1.0, 0.5, 0.25, 0.0, -1.0});
    const fixture::ListPainting painting(list);
    const COLORREF bar = PlainBar();
    ASSERT_NE(bar, System(COLOR_WINDOW));
    std::vector<int> lengths;
    for (int row = 0; row < 5; ++row)
        lengths.push_back(painting.Extent(CellOf(row), bar));
    const int full = CellOf(0).right - CellOf(0).left;
    // The whole share fills the cell but for its margins; the others in proportion.
    EXPECT_GE(lengths[0], full - 8);
    EXPECT_LE(lengths[0], full);
    EXPECT_NEAR(lengths[1], lengths[0] / 2, 3);
    EXPECT_NEAR(lengths[2], lengths[0] / 4, 3);
    EXPECT_EQ(lengths[3], 0);
    EXPECT_EQ(lengths[4], 0);
    // The bar lies behind the text: the text's pixels are there over it.
    EXPECT_GT(painting.Count(CellOf(0), System(COLOR_WINDOWTEXT)), 10);
    // No bar leaks into another column.
    RECT other = CellOf(0);
    OffsetRect(&other, other.right - other.left + 20, 0);
    EXPECT_EQ(painting.Count(other, bar), 0);
}

TEST_P(SizeBarList, RowsReadThroughTheControlKeepTheirTexts) {
    Show({1.0, 0.5});
    const int column = GetParam().barColumn;
    const fixture::ListPainting painting(list); // drawn once with its bars
    EXPECT_EQ(Texts(0)[static_cast<size_t>(column)], L"1,00 MB");
    EXPECT_EQ(Texts(1)[static_cast<size_t>(column)], L"2,00 MB");
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Texts(row)[static_cast<size_t>(c)], model.CellText(row, c));
}

TEST_P(SizeBarList, SelectedRowShowsItsTextAndBarFocusedOrNot) {
    Show({0.5, 0.5});
    list.SetSelectedIndex(0);
    const int plain = fixture::ListPainting(list).Extent(CellOf(1), PlainBar());
    ASSERT_GT(plain, 0);
    // Not focused: the list shows no highlight, the selected row draws as the others.
    {
        const fixture::ListPainting painting(list);
        EXPECT_NEAR(painting.Extent(CellOf(0), PlainBar()), plain, 1);
        EXPECT_GT(painting.Count(CellOf(0), System(COLOR_WINDOWTEXT)), 10);
    }
    list.SetFocus();
    ASSERT_TRUE(list.HoldsFocus());
    const fixture::ListPainting painting(list);
    const COLORREF bar = SelectedBar();
    ASSERT_NE(bar, System(COLOR_HIGHLIGHT));
    EXPECT_NEAR(painting.Extent(CellOf(0), bar), plain, 1);
    EXPECT_GT(painting.Count(CellOf(0), System(COLOR_HIGHLIGHTTEXT)), 10);
    // The highlight stays on the rest of the cell, past the bar.
    RECT rest = CellOf(0);
    rest.left += plain + 4;
    rest.right = rest.left + 4;
    EXPECT_GT(painting.Count(rest, System(COLOR_HIGHLIGHT)), 0);
    // The other row keeps its plain bar.
    EXPECT_NEAR(painting.Extent(CellOf(1), PlainBar()), plain, 1);
}

// A model without bars is not asked for any and its list shows none, whatever its shares would say.
TEST_P(SizeBarList, ListOfAModelWithoutBarsDrawsNone) {
    model.bars = false;
    Show({1.0, 0.5});
    const fixture::ListPainting painting(list);
    EXPECT_EQ(model.asked, 0);
    EXPECT_EQ(painting.Count(CellOf(0), PlainBar()), 0);
    EXPECT_EQ(painting.Count(CellOf(1), PlainBar()), 0);
    EXPECT_GT(painting.Count(CellOf(0), System(COLOR_WINDOWTEXT)), 10);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SizeBarList, ::testing::ValuesIn(kLayouts), fixture::CaseName{});
