#include "ui/PopupMenu.h"

#include <utility>

namespace ui {

namespace {

PopupMenuHook& Hook() {
    static PopupMenuHook hook;
    return hook;
}

// One owner for the menu handle.
class MenuHandle {
public:
    MenuHandle() : menu_(CreatePopupMenu()) {}
    ~MenuHandle() {
        if (menu_) DestroyMenu(menu_);
    }
    MenuHandle(const MenuHandle&) = delete;
    MenuHandle& operator=(const MenuHandle&) = delete;
    HMENU get() const { return menu_; }

private:
    HMENU menu_;
};

} // namespace

ScopedPopupMenuHook::ScopedPopupMenuHook(PopupMenuHook hook) : saved_(std::move(Hook())) {
    Hook() = std::move(hook);
}

ScopedPopupMenuHook::~ScopedPopupMenuHook() {
    Hook() = std::move(saved_);
}

int ShowPopupMenu(const PopupMenuRequest& request) {
    if (Hook()) return Hook()(request);
    MenuHandle menu;
    if (!menu.get()) return 0;
    for (const MenuItem& item : request.items)
        AppendMenuW(menu.get(), MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), static_cast<UINT_PTR>(item.id),
                    item.text.c_str());
    // The owner must be the foreground window, or the menu does not close when the user clicks elsewhere.
    SetForegroundWindow(request.owner);
    const int picked = static_cast<int>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                       request.at.x, request.at.y, 0, request.owner, nullptr));
    PostMessageW(request.owner, WM_NULL, 0, 0);
    return picked;
}

} // namespace ui
