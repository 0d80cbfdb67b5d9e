#include "ui/TableModel.h"

#include <gtest/gtest.h>

namespace {

TEST(AfterHeaderClick, SameColumnReversesAnotherStartsInItsOwnDirection) {
    const ui::ColumnSort none;
    EXPECT_EQ(ui::AfterHeaderClick(none, 1, false), (ui::ColumnSort{1, false}));
    EXPECT_EQ(ui::AfterHeaderClick(none, 0, true), (ui::ColumnSort{0, true}));
    EXPECT_EQ(ui::AfterHeaderClick({1, false}, 1, false), (ui::ColumnSort{1, true}));
    EXPECT_EQ(ui::AfterHeaderClick({1, true}, 1, false), (ui::ColumnSort{1, false}));
    EXPECT_EQ(ui::AfterHeaderClick({1, true}, 2, false), (ui::ColumnSort{2, false}));
    EXPECT_EQ(ui::AfterHeaderClick({0, true}, 0, true), (ui::ColumnSort{0, false}));
}

} // namespace
