#include "ui/Form.h"

#include "ui/Application.h"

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
} // namespace

Form::~Form() {
    if (App().MainForm() == this) App().ResetMainForm();
    HWND window = window_;
    Detach();
    if (window && IsWindow(window)) DestroyWindow(window);
}

void Form::CreateForm(const FormParams& params) {
    RegisterContainerClass(params.className);
    minimumSize_ = params.minimumSize;
    SetDesignClientSize(params.clientSize);
    // The window starts on the primary monitor; WM_DPICHANGED follows if it lands on another.
    HDC screen = GetDC(nullptr);
    dpi_ = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    SIZE size = WindowSizeForClient(SIZE{Scaled(params.clientSize.cx, dpi_), Scaled(params.clientSize.cy, dpi_)}, dpi_);
    DWORD exStyle = kFormExStyle | (App().MainFormOnTaskBar ? WS_EX_APPWINDOW : 0);
    HWND window =
        CreateWindowExW(exStyle, params.className, params.caption.c_str(), kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        size.cx, size.cy, nullptr, nullptr, GetModuleHandleW(nullptr), static_cast<Container*>(this));
    if (!window) throw Exception(L"Das Fenster konnte nicht angelegt werden.");
    UINT windowDpi = GetDpiForWindow(window);
    if (windowDpi != 0 && windowDpi != dpi_) ChangeDpi(windowDpi, nullptr);
}

std::wstring Form::Caption() const {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Form::Show() {
    if (!shown_) {
        shown_ = true;
        // Centred on the monitor the window is on, the first time only.
        RECT window{};
        GetWindowRect(window_, &window);
        MONITORINFO monitor{sizeof monitor};
        GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& screen = monitor.rcMonitor;
        int width = window.right - window.left;
        int height = window.bottom - window.top;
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
        info->ptMinTrackSize = POINT{Scaled(minimumSize_.cx, dpi_), Scaled(minimumSize_.cy, dpi_)};
        result = 0;
        return true;
    }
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
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && !(GetKeyState(VK_CONTROL) & 0x8000)) {
        MoveFocus((GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        // Enter presses the focused button (the form has no default button).
        if (auto* control = Control::FromHandle(GetFocus())) {
            wchar_t className[16] = {};
            GetClassNameW(control->Handle(), className, 16);
            if (lstrcmpiW(className, L"Button") == 0) {
                SendMessageW(control->Handle(), BM_CLICK, 0, 0);
                return true;
            }
        }
    }
    return IsDialogMessageW(window_, &message) != FALSE;
}

} // namespace ui
