#pragma once
// What the parts that act on the main window's lists see of the window.
#include <windows.h>
#include <functional>

namespace app {

struct ListOwner {
    // While an operation runs, the lists' actions do nothing.
    std::function<bool()> busy;
    // The window that owns their menus, dialogs and message boxes.
    std::function<HWND()> window;
};

} // namespace app
