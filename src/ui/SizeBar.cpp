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
    return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) +
           0.0722 * linear(GetBValue(colour));
}

constexpr double kReadable = 4.5;
// In hundredths of the way towards the bar's colour: the tint it starts with, and the least it keeps.
constexpr int kTint = 40;
constexpr int kLeast = 10;

} // namespace

double Contrast(COLORREF a, COLORREF b) {
    const double first = Luminance(a);
    const double second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

COLORREF BarColour(const BarPalette& palette) {
    const RowColours& row = palette.row;
    COLORREF towards = palette.highlight;
    if (palette.selected) {
        // Of the window's two colours the one further from the highlighted text.
        const bool windowFurther = Contrast(palette.window, row.text) >= Contrast(palette.windowText, row.text);
        towards = windowFurther ? palette.window : palette.windowText;
    }
    const double wanted = std::min(kReadable, Contrast(row.background, row.text));
    COLORREF bar = Blend(row.background, towards, kTint / 100.0);
    for (int amount = kTint - 5; amount >= kLeast && Contrast(bar, row.text) < wanted; amount -= 5)
        bar = Blend(row.background, towards, amount / 100.0);
    return bar;
}

} // namespace ui
