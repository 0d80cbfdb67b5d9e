#include "ui/SizeBar.h"

#include <algorithm>
#include <cmath>

namespace ui {

int BarLength(double share, int width) {
    if (!(share >= 0) || width <= 0) return 0;
    if (share >= 1) return width;
    const int length = static_cast<int>(std::lround(share * width));
    return share > 0 ? std::max(length, 1) : 0;
}

COLORREF Blend(COLORREF a, COLORREF b, double amount) {
    auto mix = [amount](BYTE x, BYTE y) {
        return static_cast<BYTE>(std::lround(x + (static_cast<double>(y) - x) * amount));
    };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

namespace {

double Luminance(COLORREF colour) {
    auto linear = [](BYTE channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) + 0.0722 * linear(GetBValue(colour));
}

constexpr double kReadable = 4.5;
// In hundredths of the way towards the bar's colour: the tint it starts with, and the least it keeps.
constexpr int kTint = 40;
constexpr int kLeast = 10;
// The contrast at which a bar is plainly seen against its row.
constexpr double kStandsOut = 1.2;

} // namespace

double Contrast(COLORREF a, COLORREF b) {
    const double first = Luminance(a);
    const double second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

namespace {

// The background moved towards the colour as far as the text on it stays readable.
COLORREF TintTowards(const RowColours& row, COLORREF towards) {
    const double wanted = std::min(kReadable, Contrast(row.background, row.text));
    COLORREF bar = Blend(row.background, towards, kTint / 100.0);
    for (int amount = kTint - 5; amount >= kLeast && Contrast(bar, row.text) < wanted; amount -= 5)
        bar = Blend(row.background, towards, amount / 100.0);
    return bar;
}

} // namespace

COLORREF BarColour(const BarPalette& palette) {
    const RowColours& row = palette.row;
    COLORREF first = palette.highlight;
    COLORREF second = palette.windowText;
    if (palette.selected) {
        // Of the window's two colours the one further from the highlighted text first.
        const bool windowFurther = Contrast(palette.window, row.text) >= Contrast(palette.windowText, row.text);
        first = windowFurther ? palette.window : palette.windowText;
        second = windowFurther ? palette.windowText : palette.window;
    }
    // A highlight about as light as the window (or a scheme where that colour is the background's own) leaves
    // the first tint hard to see: then the other, where that one stands out more.
    const COLORREF bar = TintTowards(row, first);
    if (Contrast(bar, row.background) >= kStandsOut) return bar;
    const COLORREF other = TintTowards(row, second);
    return Contrast(other, row.background) > Contrast(bar, row.background) ? other : bar;
}

} // namespace ui
