// The bar's length and colours, without a list.
#include "support/CaseName.h"
#include "ui/SizeBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct LengthCase {
    const char* name;
    double share;
    int width;
    int length;
    friend std::ostream& operator<<(std::ostream& out, const LengthCase& c) { return out << c.name; }
};

const LengthCase kLengthCases[] = {
    {"Whole", 1.0, 100, 100},
    {"Half", 0.5, 100, 50},
    {"RoundsToTheNearestPixel", 0.333, 100, 33},
    {"TinyShareStillShowsAPixel", 0.0001, 100, 1},
    {"NothingIsNoLength", 0.0, 100, 0},
    {"NegativeIsNoBar", -1.0, 100, 0},
    {"NotANumberIsNoBar", std::numeric_limits<double>::quiet_NaN(), 100, 0},
    {"MoreThanTheWholeStaysInTheCell", 1.5, 100, 100},
    {"NoWidthNoBar", 0.5, 0, 0},
    {"NegativeWidthNoBar", 0.5, -4, 0},
};

class BarLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(BarLength, CoversTheShareOfTheWidthWithinTheCell) {
    EXPECT_EQ(ui::BarLength(GetParam().share, GetParam().width), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Cases, BarLength, ::testing::ValuesIn(kLengthCases), fixture::CaseName{});

// The system's colour schemes: the window's pair, the highlight's pair.
struct Scheme {
    const char* name;
    COLORREF window, windowText, highlight, highlightText;
    friend std::ostream& operator<<(std::ostream& out, const Scheme& s) { return out << s.name; }
};

const Scheme kSchemes[] = {
    {"Windows10", RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 120, 215), RGB(255, 255, 255)},
    {"Windows7", RGB(255, 255, 255), RGB(0, 0, 0), RGB(51, 153, 255), RGB(255, 255, 255)},
    {"Wine", RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 128), RGB(255, 255, 255)},
    {"HighContrastBlack", RGB(0, 0, 0), RGB(255, 255, 255), RGB(26, 235, 255), RGB(0, 0, 0)},
    {"HighContrastWhite", RGB(255, 255, 255), RGB(0, 0, 0), RGB(55, 0, 110), RGB(255, 255, 255)},
    {"HighContrast1", RGB(0, 0, 0), RGB(255, 255, 0), RGB(0, 128, 0), RGB(255, 255, 255)},
    {"HighContrast2", RGB(0, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
    // Grey text on a grey window under a dark highlight: a full tint would leave the text hard to read.
    {"DimTextOnGreyWindow", RGB(230, 230, 230), RGB(80, 80, 80), RGB(0, 0, 128), RGB(255, 255, 255)},
    // A highlight as light as the window, its text dark.
    {"LightHighlight", RGB(255, 255, 255), RGB(0, 0, 0), RGB(204, 232, 255), RGB(0, 0, 0)},
};

class BarColours : public ::testing::TestWithParam<Scheme> {
protected:
    ui::BarPalette Palette(bool selected) const {
        const Scheme& s = GetParam();
        return {.row = selected ? ui::RowColours{s.highlight, s.highlightText} : ui::RowColours{s.window, s.windowText},
                .window = s.window,
                .windowText = s.windowText,
                .highlight = s.highlight,
                .selected = selected};
    }
};

// On a plain and on a selected row the bar stands out from the row and its text stays as readable on it as the
// guidelines ask (or as on the row, where the scheme itself gives less).
TEST_P(BarColours, BarStandsOutAndKeepsTheTextReadable) {
    for (bool selected : {false, true}) {
        const ui::BarPalette palette = Palette(selected);
        const COLORREF bar = ui::BarColour(palette);
        SCOPED_TRACE(selected ? "selected" : "plain");
        EXPECT_NE(bar, palette.row.background);
        EXPECT_NE(bar, palette.row.text);
        EXPECT_GE(ui::Contrast(bar, palette.row.background), 1.2);
        EXPECT_GE(ui::Contrast(bar, palette.row.text),
                  std::min(4.5, ui::Contrast(palette.row.background, palette.row.text)) - 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, BarColours, ::testing::ValuesIn(kSchemes), fixture::CaseName{});

TEST(Contrast, RunsFromOneForEqualColoursToTwentyOneForBlackOnWhite) {
    EXPECT_DOUBLE_EQ(ui::Contrast(RGB(10, 20, 30), RGB(10, 20, 30)), 1.0);
    EXPECT_NEAR(ui::Contrast(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0, 1e-9);
    EXPECT_DOUBLE_EQ(ui::Contrast(RGB(0, 0, 0), RGB(255, 255, 255)), ui::Contrast(RGB(255, 255, 255), RGB(0, 0, 0)));
}

TEST(Blend, MixesEachChannel) {
    EXPECT_EQ(ui::Blend(RGB(0, 100, 200), RGB(200, 100, 0), 0.0), RGB(0, 100, 200));
    EXPECT_EQ(ui::Blend(RGB(0, 100, 200), RGB(200, 100, 0), 1.0), RGB(200, 100, 0));
    EXPECT_EQ(ui::Blend(RGB(0, 100, 200), RGB(200, 100, 0), 0.25), RGB(50, 100, 150));
}

} // namespace
