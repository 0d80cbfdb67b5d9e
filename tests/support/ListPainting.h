#pragma once
// Reads back what a list view paints, and the colours of the bars behind its cells in the system's scheme (a
// list with no colours of its own).
#include "ui/Controls.h"
#include "ui/SizeBar.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

namespace fixture {

// A list's client area as the list paints it (WM_PRINTCLIENT into a bitmap, custom drawing included).
class ListPainting {
public:
    explicit ListPainting(const ui::ListView& list) {
        GetClientRect(list.Handle(), &client_);
        HDC screen = GetDC(list.Handle());
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, client_.right, client_.bottom);
        ReleaseDC(list.Handle(), screen);
        old_ = SelectObject(dc_, bitmap_);
        SendMessageW(list.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT | PRF_ERASEBKGND);
    }
    ~ListPainting() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    ListPainting(const ListPainting&) = delete;
    ListPainting& operator=(const ListPainting&) = delete;

    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    // How many pixels of the rectangle have the colour.
    int Count(const RECT& area, COLORREF colour) const {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (At(x, y) == colour) ++count;
        return count;
    }
    // The columns of the rectangle from its left edge to the rightmost pixel of the colour (0: none).
    int Extent(const RECT& area, COLORREF colour) const {
        int extent = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (At(x, y) == colour) extent = std::max(extent, static_cast<int>(x - area.left + 1));
        return extent;
    }

private:
    RECT client_{};
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// The list's cell of the row in the column, its first column's without the tick box.
inline RECT CellOf(const ui::ListView& list, int row, int column) {
    RECT cell{column == 0 ? LVIR_LABEL : LVIR_BOUNDS, column, 0, 0};
    SendMessageW(list.Handle(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
    if (column == 0) {
        RECT bounds{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list.Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
        cell.right = bounds.left + list.ColumnWidth(0);
    }
    return cell;
}

// The colour of a bar on a plain or on a selected row of a list with the system's colours.
inline COLORREF BarColourOf(bool selected) {
    const ui::RowColours plain{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
    const ui::RowColours highlighted{GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
    return ui::BarColour({.row = selected ? highlighted : plain,
                          .window = plain.background,
                          .windowText = plain.text,
                          .highlight = highlighted.background,
                          .selected = selected});
}

} // namespace fixture
