#pragma once
// The bar behind a cell's text that shows the row's share of a whole: how long it is and its colours, from the
// list's colours and the system's, free of controls.
#include <windows.h>

namespace ui {

// The pixels of a cell's width that a share covers: none for a negative share (no bar), the whole width for 1
// or more, and at least one pixel for any share above 0, so that a row with bytes never looks empty.
int BarLength(double share, int width);

// The colours a row is drawn in: the list's own (or the window's) on a plain row, the highlight on a selected one.
struct RowColours {
    COLORREF background = 0;
    COLORREF text = 0;
};

// The colours a bar is mixed from: the row's, the window's pair and the highlight.
struct BarPalette {
    RowColours row;
    COLORREF window = 0;
    COLORREF windowText = 0;
    COLORREF highlight = 0;
    bool selected = false;
};

// The bar's colour: on a plain row the background tinted towards the highlight, on a selected row the
// highlight moved away from its text (darker under light text, lighter under dark text); where that tint is
// hard to see against the row (a highlight about as light as the window), towards the other of the window's
// colours. Each tint is pulled back towards the background, down to a tenth, until the text on the bar is as
// readable as the guidelines ask (contrast 4.5 : 1) or as on the row where that is less, so that it holds in
// high-contrast schemes too.
COLORREF BarColour(const BarPalette& palette);

// a mixed with b: 0 gives a, 1 gives b.
COLORREF Blend(COLORREF a, COLORREF b, double amount);
// The contrast of two colours as the accessibility guidelines measure it, from 1 (equal) to 21 (black on white).
double Contrast(COLORREF a, COLORREF b);

} // namespace ui
