#include "ui/PageControl.h"

#include "ui/Exception.h"

#include <commctrl.h>

#include <algorithm>

namespace ui {

namespace {
const wchar_t kTabSheetClass[] = L"TTabSheet";
}

// ---- TabSheet ----

TabSheet::~TabSheet() {
    if (pages_) pages_->RemovePage(*this);
}

void TabSheet::Create(PageControl& pages, std::wstring_view caption) {
    RegisterContainerClass(kTabSheetClass);
    pages_ = &pages;
    caption_ = caption;
    // A child of the tab control; the dialog manager walks into it (control parent).
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, kTabSheetClass, caption_.c_str(),
                                  WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, pages.Handle(), nullptr,
                                  GetModuleHandleW(nullptr), static_cast<Container*>(this));
    if (!window) throw Exception(L"Die Registerkarte konnte nicht angelegt werden.");
    pages.AddPage(*this);
}

UINT TabSheet::Dpi() const {
    return pages_ ? pages_->Parent()->Dpi() : 96;
}

bool TabSheet::Visible() const {
    return (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0;
}

// ---- PageControl ----

void PageControl::Create(Container& parent, const Bounds& at, unsigned anchors, int tabOrder) {
    CreateChild(parent, {.className = WC_TABCONTROLW,
                         .style = WS_TABSTOP | WS_CLIPCHILDREN,
                         .bounds = at,
                         .anchors = anchors,
                         .tabOrder = tabOrder});
}

void PageControl::AddPage(TabSheet& page) {
    page.index_ = PageCount();
    pages_.push_back(&page);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = page.caption_.data();
    SendMessageW(handle_, TCM_INSERTITEMW, static_cast<WPARAM>(page.index_), reinterpret_cast<LPARAM>(&item));
    // Anchored children of the page keep their distances to the page as it is at design size.
    RECT display = DisplayRect();
    page.SetDesignClientSize(SIZE{MulDiv(display.right - display.left, 96, static_cast<int>(Dpi())),
                                  MulDiv(display.bottom - display.top, 96, static_cast<int>(Dpi()))});
    Relayout();
}

void PageControl::RemovePage(TabSheet& page) {
    std::erase(pages_, &page);
    page.pages_ = nullptr;
}

int PageControl::ActivePageIndex() const {
    return static_cast<int>(SendMessageW(handle_, TCM_GETCURSEL, 0, 0));
}

void PageControl::SetActivePage(int index) {
    SendMessageW(handle_, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowActivePage();
}

RECT PageControl::DisplayRect() const {
    RECT rect{};
    GetClientRect(handle_, &rect);
    SendMessageW(handle_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

Container* PageControl::ActiveChildContainer() const {
    int active = ActivePageIndex();
    return active >= 0 && active < PageCount() ? pages_[static_cast<size_t>(active)] : nullptr;
}

void PageControl::Relayout() {
    Control::Relayout();
    RECT display = DisplayRect();
    for (TabSheet* page : pages_) {
        SetWindowPos(page->Handle(), HWND_TOP, display.left, display.top, display.right - display.left,
                     display.bottom - display.top, SWP_NOACTIVATE);
        // A DPI change may leave the page's size unchanged: lay out its controls anyway.
        page->LayoutChildren();
    }
    ShowActivePage();
}

void PageControl::ShowActivePage() {
    int active = ActivePageIndex();
    for (TabSheet* page : pages_)
        ShowWindow(page->Handle(), page->PageIndex() == active ? SW_SHOWNA : SW_HIDE);
}

LRESULT PageControl::HandleNotify(const NMHDR& header, bool& handled) {
    if (header.code == TCN_SELCHANGING) {
        handled = true;
        bool allow = true;
        if (onChanging) onChanging(allow);
        return allow ? FALSE : TRUE; // TRUE keeps the current tab
    }
    if (header.code == TCN_SELCHANGE) {
        handled = true;
        ShowActivePage();
    }
    return 0;
}

} // namespace ui
