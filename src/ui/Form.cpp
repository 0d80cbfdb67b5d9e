#include "ui/Form.h"

#include "ui/Application.h"
#include "ui/Controls.h"
#include "win/Display.h"

#include <algorithm>

namespace ui {

namespace {
const DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
const DWORD kFormExStyle = WS_EX_CONTROLPARENT;

SIZE WindowSizeForClient(SIZE client, UINT dpi) {
    RECT rect{0, 0, client.cx, client.cy};
    AdjustWindowRectExForDpi(&rect, kFormStyle, FALSE, kFormExStyle, dpi);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

int Scaled(int value, UINT dpi) {
    return MulDiv(value, static_cast<int>(dpi), 96);
}

std::vector<Form*>& LiveForms() {
    static std::vector<Form*> forms;
    return forms;
}

bool Usable(HWND window) {
    return window && IsWindow(window) && IsWindowEnabled(window) && IsWindowVisible(window);
}

int Width(const RECT& r) {
    return r.right - r.left;
}

int Height(const RECT& r) {
    return r.bottom - r.top;
}
} // namespace

Form* FormOf(HWND window) {
    if (!window) return nullptr;
    HWND top = GetAncestor(window, GA_ROOT);
    for (Form* form : LiveForms())
        if (form->Handle() == top) return form;
    return nullptr;
}

Form::~Form() {
    std::erase(LiveForms(), this);
    if (App().MainForm() == this) App().ResetMainForm();
    HWND window = window_;
    Detach();
    if (window && IsWindow(window)) DestroyWindow(window);
}

void Form::CreateForm(const FormParams& params) {
    RegisterContainerClass(params.className);
    minimumSize_ = params.minimumSize;
    designClient_ = params.clientSize;
    // The window opens on the primary monitor, with that monitor's DPI, and never larger than its work area:
    // on a small or highly scaled screen it takes the largest size that fits.
    const win::MonitorArea area = win::MonitorAt(POINT{0, 0});
    monitorArea_ = area.monitor;
    workArea_ = area.work;
    dpi_ = area.dpi;
    SIZE size = WindowSizeForClient(SIZE{Scaled(designClient_.cx, dpi_), Scaled(designClient_.cy, dpi_)}, dpi_);
    if (Width(workArea_) > 0) size.cx = std::min<LONG>(size.cx, Width(workArea_));
    if (Height(workArea_) > 0) size.cy = std::min<LONG>(size.cy, Height(workArea_));
    DWORD exStyle = kFormExStyle | (App().MainFormOnTaskBar && !params.owner ? WS_EX_APPWINDOW : 0);
    HWND window = CreateWindowExW(exStyle, params.className, params.caption.c_str(), kFormStyle,
                                  workArea_.left + (Width(workArea_) - size.cx) / 2,
                                  workArea_.top + (Height(workArea_) - size.cy) / 2, size.cx, size.cy, params.owner,
                                  nullptr, GetModuleHandleW(nullptr), static_cast<Container*>(this));
    if (!window) throw Exception(L"Das Fenster konnte nicht angelegt werden.");
    LiveForms().push_back(this);
    // Creation limits the size to the primary screen before the form sees its first WM_GETMINMAXINFO, and the
    // frame may differ from the computed one: size the window from its real frame (twice, as the first move
    // may change the frame once more).
    for (int pass = 0; pass < 2; ++pass)
        FitToWorkArea();
}

void Form::FitToWorkArea() {
    RECT outer{}, inner{};
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &inner);
    SIZE wanted{Scaled(designClient_.cx, dpi_) + Width(outer) - inner.right,
                Scaled(designClient_.cy, dpi_) + Height(outer) - inner.bottom};
    if (Width(workArea_) > 0) wanted.cx = std::min<LONG>(wanted.cx, Width(workArea_));
    if (Height(workArea_) > 0) wanted.cy = std::min<LONG>(wanted.cy, Height(workArea_));
    if (wanted.cx == Width(outer) && wanted.cy == Height(outer)) return;
    fitting_ = true;
    SetWindowPos(window_, nullptr, workArea_.left + (Width(workArea_) - wanted.cx) / 2,
                 workArea_.top + (Height(workArea_) - wanted.cy) / 2, wanted.cx, wanted.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    fitting_ = false;
}

SIZE Form::DesignClientPixels() const {
    return SIZE{Scaled(designClient_.cx, dpi_), Scaled(designClient_.cy, dpi_)};
}

std::wstring Form::Caption() const {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Form::Show() {
    if (!shown_) {
        shown_ = true;
        // Centred on the screen the first time only; a window that had to shrink is centred in the work area.
        RECT window{};
        GetWindowRect(window_, &window);
        int width = window.right - window.left;
        int height = window.bottom - window.top;
        const bool fits = width < Width(workArea_) && height < Height(workArea_);
        const RECT& screen = fits || Width(workArea_) <= 0 ? monitorArea_ : workArea_;
        SetWindowPos(window_, nullptr, screen.left + (screen.right - screen.left - width) / 2,
                     screen.top + (screen.bottom - screen.top - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    // The first control of the keyboard cycle gets the focus, as on a freshly shown form.
    if (!GetFocus() || !IsChild(window_, GetFocus())) MoveFocus(false);
}

void Form::Close() {
    if (window_ && IsWindow(window_)) SendMessageW(window_, WM_CLOSE, 0, 0);
}

void Form::ChangeDpi(UINT dpi, const RECT* suggested) {
    dpi_ = dpi;
    if (suggested) {
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Fonts and positions of every control, also when the window's size stayed the same.
    LayoutChildren();
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_CLOSE: {
        bool canClose = true;
        if (onCloseQuery) Guarded([&] { onCloseQuery(canClose); });
        if (canClose) DestroyWindow(window_);
        return true;
    }
    case WM_DESTROY:
        closed_ = true;
        if (App().MainForm() == this) App().MainFormDestroyed(*this);
        return false;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The window may take the whole work area of its monitor (Windows' default is the primary screen).
        info->ptMaxTrackSize.x = std::max<LONG>(info->ptMaxTrackSize.x, Width(workArea_));
        info->ptMaxTrackSize.y = std::max<LONG>(info->ptMaxTrackSize.y, Height(workArea_));
        result = 0;
        // The first size is the design client size, as at creation, whatever the frame adds.
        if (fitting_) return true;
        // Never a minimum that the work area cannot hold.
        POINT minimum{Scaled(minimumSize_.cx, dpi_), Scaled(minimumSize_.cy, dpi_)};
        if (Width(workArea_) > 0) minimum.x = std::min<LONG>(minimum.x, Width(workArea_));
        if (Height(workArea_) > 0) minimum.y = std::min<LONG>(minimum.y, Height(workArea_));
        info->ptMinTrackSize = minimum;
        return true;
    }
    case WM_ACTIVATE:
        // As a dialog does: the focus comes back to the control that had it, not to the window itself.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(window_, focus)) focusBeforeDeactivation_ = focus;
            return false;
        }
        if (focusBeforeDeactivation_ && !HIWORD(wParam)) {
            RestoreFocus(std::exchange(focusBeforeDeactivation_, nullptr));
            result = 0;
            return true;
        }
        return false;
    case WM_DPICHANGED:
        ChangeDpi(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        result = 0;
        return true;
    }
    return false;
}

std::vector<Control*> Form::TabCycle() const {
    std::vector<Control*> cycle;
    auto walk = [&cycle](const Container& container, auto&& self) -> void {
        for (Control* child : container.Children()) {
            if (child->TabOrder() < 0) continue;
            if (child->IsTabStop()) cycle.push_back(child);
            if (Container* inner = child->ActiveChildContainer()) self(*inner, self);
        }
    };
    walk(*this, walk);
    return cycle;
}

void Form::MoveFocus(bool backwards) {
    std::vector<Control*> cycle = TabCycle();
    std::erase_if(cycle, [](Control* c) { return !IsWindowEnabled(c->Handle()) || !IsWindowVisible(c->Handle()); });
    if (cycle.empty()) return;
    HWND focus = GetFocus();
    // The focused control itself, else the innermost one holding the focus (a combo box's inner edit).
    auto current = std::find_if(cycle.begin(), cycle.end(), [focus](Control* c) { return c->Handle() == focus; });
    if (current == cycle.end()) {
        for (auto it = cycle.begin(); it != cycle.end(); ++it)
            if (IsChild((*it)->Handle(), focus)) current = it;
    }
    size_t index = 0;
    if (current != cycle.end()) {
        size_t at = static_cast<size_t>(current - cycle.begin());
        index = backwards ? (at + cycle.size() - 1) % cycle.size() : (at + 1) % cycle.size();
    } else if (backwards) {
        index = cycle.size() - 1;
    }
    cycle[index]->SetFocus();
}

bool Form::PreTranslateMessage(MSG& message) {
    if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
    if (HandleMenuKey(message)) return true;
    if (message.message == WM_KEYDOWN && HandleKeyDown(message)) return true;
    return IsDialogMessageW(window_, &message) != FALSE;
}

bool Form::HandleKeyDown(const MSG& message) {
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (message.wParam) {
    case VK_TAB:
        if (control) return StepPage(shift);
        MoveFocus(shift);
        return true;
    case VK_NEXT:
    case VK_PRIOR:
        if (control && StepPage(message.wParam == VK_PRIOR)) return true;
        break;
    case VK_ESCAPE:
        // An open drop-down list closes first. Otherwise Esc is the visible cancel button or nothing, and no
        // control sees it: a multi-line edit answers Esc by posting WM_CLOSE to its parent.
        if (SendMessageW(message.hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0) return false;
        PressCancelButton();
        return true;
    case VK_RETURN:
        if (PressFocusedButton()) return true;
        break;
    }
    // The focused control may act on the key before its window sees it (a list opens its row on Enter).
    Control* focused = Control::FromHandle(GetFocus());
    bool acted = false;
    if (focused) Guarded([&] { acted = focused->HandleKey(message.wParam); });
    return acted;
}

bool Form::PressFocusedButton() {
    // Enter presses the focused button (the form has no default button).
    HWND focus = GetFocus();
    if (!Control::FromHandle(focus)) return false;
    wchar_t className[16] = {};
    GetClassNameW(focus, className, 16);
    if (lstrcmpiW(className, L"Button") != 0) return false;
    SendMessageW(focus, BM_CLICK, 0, 0);
    return true;
}

bool Form::HandleMenuKey(const MSG& message) {
    // Shift+F10 and the Menu key ask the focused control for its menu once, at the moment the platform does
    // (F10 going down, the Menu key coming up). Their other halves never reach the default procedure: on F10's
    // release it enters the window menu's keyboard mode, which swallows the next keys.
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool alt = (HIWORD(message.lParam) & KF_ALTDOWN) != 0;
    switch (message.message) {
    case WM_SYSKEYDOWN:
        if (message.wParam != VK_F10 || !shift || alt) return false;
        shiftF10Down_ = true;
        break;
    case WM_SYSKEYUP:
        return message.wParam == VK_F10 && std::exchange(shiftF10Down_, false);
    case WM_KEYDOWN:
        return message.wParam == VK_APPS;
    case WM_KEYUP:
        if (message.wParam != VK_APPS) return false;
        break;
    default:
        return false;
    }
    SendMessageW(message.hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(message.hwnd), -1);
    return true;
}

void Form::PressCancelButton() {
    for (Button* button : cancelButtons_) {
        if (button->Enabled() && button->ShownOnForm()) {
            Guarded([button] { button->Click(); });
            return;
        }
    }
}

bool Form::StepPage(bool backwards) {
    for (Control* child : Children()) {
        Container* before = child->ActiveChildContainer();
        if (!before) continue;
        const bool onStrip = GetFocus() == child->Handle();
        if (!child->StepPage(backwards)) continue;
        Container* after = child->ActiveChildContainer();
        if (after != before && !onStrip) {
            // The focus goes to the first control of the new page, as in a property sheet.
            std::vector<Control*> cycle = TabCycle();
            auto first = std::find_if(cycle.begin(), cycle.end(), [after](Control* c) {
                return GetParent(c->Handle()) == after->Handle() && Usable(c->Handle());
            });
            if (first != cycle.end())
                (*first)->SetFocus();
            else
                child->SetFocus();
        }
        return true;
    }
    return false;
}

Control* Form::NextEnabledAfter(const Control& from) const {
    std::vector<Control*> cycle = TabCycle();
    auto at = std::find(cycle.begin(), cycle.end(), &from);
    if (at == cycle.end()) {
        // Not in the cycle (not a tab stop, or its page is hidden): the first usable control.
        auto first = std::find_if(cycle.begin(), cycle.end(), [](Control* c) { return Usable(c->Handle()); });
        return first == cycle.end() ? nullptr : *first;
    }
    // First the controls after it on the same page (wrapping round), then the rest of the cycle.
    HWND page = GetParent(from.Handle());
    const size_t start = static_cast<size_t>(at - cycle.begin());
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t step = 1; step < cycle.size(); ++step) {
            Control* candidate = cycle[(start + step) % cycle.size()];
            if ((pass == 1 || GetParent(candidate->Handle()) == page) && Usable(candidate->Handle())) return candidate;
        }
    }
    return nullptr;
}

void Form::FocusLeft(Control& control) {
    focusLostFrom_ = control.Handle();
}

void Form::SettleFocus() {
    if (!focusLostFrom_ || !window_ || closed_) return;
    // While a modal box is open the form is disabled: the focus is settled once the box has gone.
    if (!IsWindowEnabled(window_)) return;
    HWND from = std::exchange(focusLostFrom_, nullptr);
    if (!FocusIsUsable()) RestoreFocus(from); // unless someone has already placed it
}

bool Form::FocusIsUsable() const {
    HWND focus = GetFocus();
    return focus && IsChild(window_, focus) && Usable(focus);
}

void Form::RestoreFocus(HWND before) {
    if (!window_ || closed_ || !IsWindow(window_)) return;
    if (before && IsChild(window_, before) && Usable(before)) {
        SetFocus(before);
        return;
    }
    Control* control = Control::FromHandle(before);
    Control* next = control ? NextEnabledAfter(*control) : nullptr;
    if (next)
        next->SetFocus();
    else
        MoveFocus(false);
}

void Form::ReturnFocus(HWND starter) {
    if (!window_ || closed_ || !IsWindow(window_)) return;
    focusLostFrom_ = nullptr;
    if (starter && IsChild(window_, starter) && Usable(starter)) {
        SetFocus(starter);
        return;
    }
    if (FocusIsUsable()) return;
    // The first enabled control in tab order on the page the starter is on, else on the form.
    std::vector<Control*> cycle = TabCycle();
    HWND page = starter ? GetParent(starter) : nullptr;
    for (int pass = 0; pass < 2; ++pass)
        for (Control* c : cycle)
            if ((pass == 1 || GetParent(c->Handle()) == page) && Usable(c->Handle())) {
                c->SetFocus();
                return;
            }
}

FocusReturn::FocusReturn(Form& form) : form_(form) {
    HWND focus = GetFocus();
    if (focus && IsChild(form.Handle(), focus)) starter_ = focus;
}

FocusReturn::~FocusReturn() {
    if (starter_) form_.ReturnFocus(starter_);
}

bool ModalForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The owner comes back before this window goes, so that Windows activates the owner and no other program.
    if (message == WM_CLOSE && owner_) EnableWindow(owner_, TRUE);
    return Form::HandleMessage(message, wParam, lParam, result);
}

bool ModalForm::TranslateModal(MSG& message) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
        (message.hwnd == Handle() || IsChild(Handle(), message.hwnd))) {
        Close();
        return true;
    }
    return PreTranslateMessage(message);
}

void ModalForm::RunModal(Control& first, const std::function<void()>& shown) {
    if (owner_) EnableWindow(owner_, FALSE);
    Show();
    first.SetFocus();
    Guarded(shown);
    MSG message;
    while (!Closed()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam)); // the main loop ends too
            break;
        }
        if (got < 0) break;
        Deliver(message, [this](MSG& m) { return TranslateModal(m); });
    }
    if (owner_) {
        EnableWindow(owner_, TRUE);
        SetActiveWindow(owner_);
    }
}

} // namespace ui
