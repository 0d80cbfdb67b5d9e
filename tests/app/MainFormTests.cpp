#include "FormHarness.h"

#include <gtest/gtest.h>

namespace {

struct Placement {
    const char* name;
    ui::Control* control;
    RECT expected; // left, top, right, bottom at 96 DPI
};

RECT At(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
}

} // namespace

TEST(MainFormStartUp, FixedSizeControlsSitWhereTheLayoutPutsThem) {
    FormHarness h;
    TForm1& f = h.Form();
    const Placement placements[] = {
        {"Pages", &f.Pages, At(8, 92, 864, 645)},
        {"Results", &f.Results, At(16, 46, 824, 248)},
        {"AllButton", &f.AllButton, At(16, 348, 200, 30)},
        {"NoneButton", &f.NoneButton, At(234, 348, 160, 30)},
        {"AdminButton", &f.AdminButton, At(630, 348, 210, 30)},
        {"ScanButton", &f.ScanButton, At(16, 385, 160, 38)},
        {"CancelButton", &f.CancelButton, At(194, 385, 140, 38)},
        {"DetailsButton", &f.DetailsButton, At(344, 385, 140, 38)},
        {"CleanButton", &f.CleanButton, At(494, 385, 180, 38)},
        {"LegalButton", &f.LegalButton, At(700, 385, 140, 38)},
        {"Progress", &f.Progress, At(16, 427, 824, 10)},
        {"DetailsMemo", &f.DetailsMemo, At(16, 440, 824, 140)},
        {"DriveBox", &f.DriveBox, At(16, 34, 140, 25)},
        {"LimitBox", &f.LimitBox, At(174, 34, 140, 25)},
        {"FindButton", &f.FindButton, At(334, 30, 144, 34)},
        {"FindCancelButton", &f.FindCancelButton, At(490, 30, 126, 34)},
        {"FindStatus", &f.FindStatus, At(16, 103, 820, 34)},
        {"LargeResults", &f.LargeResults, At(16, 143, 824, 407)},
        {"OpenFolderButton", &f.OpenFolderButton, At(16, 567, 235, 35)},
    };
    for (const auto& p : placements) {
        RECT r = FormHarness::Rect(*p.control);
        EXPECT_EQ(r.left, p.expected.left) << p.name;
        EXPECT_EQ(r.top, p.expected.top) << p.name;
        EXPECT_EQ(r.right, p.expected.right) << p.name;
        EXPECT_EQ(r.bottom, p.expected.bottom) << p.name;
    }
}
