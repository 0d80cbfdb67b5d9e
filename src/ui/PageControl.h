#pragma once
// A tab control (SysTabControl32) whose pages are real child windows over its display area.
#include "ui/Control.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class PageControl;

// One page: a container window covering the tab control's display area.
class TabSheet : public Container {
public:
    ~TabSheet() override;
    void Create(PageControl& pages, std::wstring_view caption);
    UINT Dpi() const override;
    SIZE DesignClientPixels() const override;
    std::wstring Caption() const { return caption_; }
    bool Visible() const;
    int PageIndex() const { return index_; }

private:
    friend class PageControl;
    PageControl* pages_ = nullptr;
    std::wstring caption_;
    int index_ = -1;
};

class PageControl : public Control {
public:
    // Before the user switches pages; set allowChange to false to stay.
    std::function<void(bool& allowChange)> onChanging;
    struct Args {
        Bounds at;
        unsigned anchors = kAnchorDefault;
        int tabOrder = -1;
    };
    void Create(Container& parent, const Args& args);
    ~PageControl() override;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet& Page(int index) const { return *pages_.at(static_cast<size_t>(index)); }
    int ActivePageIndex() const;
    // Shows a page without asking onChanging (as the program itself sets the active page).
    void SetActivePage(int index);
    // The display area in the tab control's client coordinates.
    RECT DisplayRect() const;
    // The display area's size when the control has its design size at the current DPI.
    SIZE DesignDisplaySize() const;
    Container* ActiveChildContainer() const override;
    // The next or previous page (wrapping round), as a user's switch: onChanging may refuse it.
    bool StepPage(bool backwards) override;

protected:
    LRESULT HandleNotify(const NMHDR& header, bool& handled) override;
    void AfterLayout() override;

private:
    friend class TabSheet;
    static LRESULT CALLBACK StripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR data);
    void AddPage(TabSheet& page);
    void RemovePage(TabSheet& page);
    void ShowActivePage();
    // The tab strip shows the page that is shown, also after a refused switch.
    void KeepStripOnShownPage();
    std::vector<TabSheet*> pages_;
    int shown_ = -1;
};

} // namespace ui
