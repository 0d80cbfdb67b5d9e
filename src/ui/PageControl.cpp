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

SIZE TabSheet::DesignClientPixels() const {
    return pages_ ? pages_->DesignDisplaySize() : SIZE{};
}

bool TabSheet::Visible() const {
    return (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0;
}

// ---- PageControl ----

namespace {
constexpr UINT_PTR kStripSubclass = 1;
}

void PageControl::Create(Container& parent, const Args& args) {
    CreateChild(parent, {.className = WC_TABCONTROLW,
                         .style = WS_TABSTOP | WS_CLIPCHILDREN,
                         .bounds = args.at,
                         .anchors = args.anchors,
                         .tabOrder = args.tabOrder});
    SetWindowSubclass(handle_, StripProc, kStripSubclass, reinterpret_cast<DWORD_PTR>(this));
}

PageControl::~PageControl() {
    if (handle_ && IsWindow(handle_)) RemoveWindowSubclass(handle_, StripProc, kStripSubclass);
}

LRESULT CALLBACK PageControl::StripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                        DWORD_PTR data) {
    // The tab control holds the pages: a WM_CLOSE sent to it must not destroy it with them.
    if (message == WM_CLOSE) return 0;
    LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    switch (message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case TCM_SETCURFOCUS:
        // The control may move its selection although the switch was refused; put it back.
        reinterpret_cast<PageControl*>(data)->KeepStripOnShownPage();
        break;
    }
    return result;
}

void PageControl::KeepStripOnShownPage() {
    if (shown_ >= 0 && ActivePageIndex() != shown_)
        SendMessageW(handle_, TCM_SETCURSEL, static_cast<WPARAM>(shown_), 0);
}

SIZE PageControl::DesignDisplaySize() const {
    RECT rect{0, 0, Scale(DesignBounds().width), Scale(DesignBounds().height)};
    SendMessageW(handle_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

bool PageControl::StepPage(bool backwards) {
    if (PageCount() < 2) return PageCount() > 0;
    bool allow = true;
    if (onChanging) onChanging(allow);
    if (!allow) return true;
    const int count = PageCount();
    SetActivePage((ActivePageIndex() + (backwards ? count - 1 : 1)) % count);
    return true;
}

void PageControl::AddPage(TabSheet& page) {
    page.index_ = PageCount();
    pages_.push_back(&page);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = page.caption_.data();
    SendMessageW(handle_, TCM_INSERTITEMW, static_cast<WPARAM>(page.index_), reinterpret_cast<LPARAM>(&item));
    if (shown_ < 0) shown_ = ActivePageIndex();
    AfterLayout();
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

void PageControl::AfterLayout() {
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
    shown_ = active;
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
