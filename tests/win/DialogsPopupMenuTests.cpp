// The real context menu (TrackPopupMenu) as another thread sees it while it is open: its items, greyed where
// the program says so.
#include "win/Dialogs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// A bare top-level window of its own class, the menu's owner.
class MenuOwner {
public:
    MenuOwner() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"OrdaxoPopupMenuTest";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"Test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    }
    ~MenuOwner() { DestroyWindow(window_); }
    MenuOwner(const MenuOwner&) = delete;
    MenuOwner& operator=(const MenuOwner&) = delete;
    HWND Handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

// Reads the first open menu of this thread's process from another thread, then closes it with Esc.
// Per item: its text and whether it is greyed.
using MenuItems = std::vector<std::pair<std::wstring, bool>>;

class MenuReader {
public:
    explicit MenuReader(MenuItems& items) : items_(items), thread_([this] { Run(); }) {}
    ~MenuReader() { thread_.join(); }
    MenuReader(const MenuReader&) = delete;
    MenuReader& operator=(const MenuReader&) = delete;

private:
    void Run() {
        for (int i = 0; i < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            HWND menuWindow = FindWindowW(L"#32768", nullptr);
            if (!menuWindow || !IsWindowVisible(menuWindow)) continue;
            auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
            for (int item = 0; item < GetMenuItemCount(menu); ++item) {
                wchar_t text[128] = {};
                GetMenuStringW(menu, static_cast<UINT>(item), text, 128, MF_BYPOSITION);
                items_.emplace_back(text,
                                    (GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION) & MF_GRAYED) != 0);
            }
            PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 1);
            return;
        }
    }
    MenuItems& items_;
    std::thread thread_;
};

} // namespace

TEST(PopupMenu, GreyedItemsAreShownGreyedAndAMenuClosedByEscPicksNothing) {
    MenuOwner owner;
    MenuItems items;
    int picked = -1;
    {
        MenuReader reader(items);
        picked = win::ShowPopupMenu({owner.Handle(), POINT{10, 10}, {{1, L"Eins"}, {2, L"Zwei", false}, {3, L"Drei"}}});
    }
    EXPECT_EQ(items, (MenuItems{{L"Eins", false}, {L"Zwei", true}, {L"Drei", false}}));
    EXPECT_EQ(picked, 0);
}
