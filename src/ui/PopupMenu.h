#pragma once
// A context menu (CreatePopupMenu, TrackPopupMenu): the items offered, the one the user picked.
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace ui {

struct MenuItem {
    int id = 0; // what ShowPopupMenu returns when the user picks the item; not 0
    std::wstring text;
    bool enabled = true; // shown greyed otherwise, and cannot be picked
};

struct PopupMenuRequest {
    HWND owner = nullptr;
    POINT at{}; // screen coordinates
    std::vector<MenuItem> items;
};

// Replaces the real menu for every menu the program shows (tests read the items and pick one here).
// Returns the id of the picked item, 0 for none.
using PopupMenuHook = std::function<int(const PopupMenuRequest&)>;

class ScopedPopupMenuHook {
public:
    explicit ScopedPopupMenuHook(PopupMenuHook hook);
    ~ScopedPopupMenuHook();
    ScopedPopupMenuHook(const ScopedPopupMenuHook&) = delete;
    ScopedPopupMenuHook& operator=(const ScopedPopupMenuHook&) = delete;

private:
    PopupMenuHook saved_;
};

// Shows the menu and waits until it closes: the id of the picked item, 0 when the user picked nothing.
int ShowPopupMenu(const PopupMenuRequest& request);

} // namespace ui
