#pragma once
// A top-level window (class of the form's own name) with a close query, a minimum size, DPI-aware layout
// and the keyboard handling over its controls (Tab cycle, Enter, Esc, page keys, where the focus goes).
#include "ui/Control.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class Button;

struct FormParams {
    const wchar_t* className = L"TForm";
    std::wstring caption;
    SIZE clientSize{};    // design pixels
    SIZE minimumSize{};   // whole window, design pixels
    HWND owner = nullptr; // a window owned by another one (a modal window of the main window)
};

class Form : public Container {
public:
    Form() = default;
    ~Form() override;

    // Called on every close attempt; set canClose to false to keep the window open.
    std::function<void(bool& canClose)> onCloseQuery;

    UINT Dpi() const override { return dpi_; }
    SIZE DesignClientPixels() const override;
    std::wstring Caption() const;
    // Shows the window; centred on its monitor the first time.
    void Show();
    // A close attempt through the close query (as the title bar's close button or Alt+F4).
    void Close();
    bool Closed() const { return closed_; }
    // Re-lays the whole window for a new DPI, as on WM_DPICHANGED.
    void ChangeDpi(UINT dpi, const RECT* suggested);

    // Keyboard handling of the message loop: Tab cycle, Enter on the focused button, Esc on the visible cancel
    // button (and on nothing else), Ctrl+Tab and Ctrl+PageDown/PageUp on the pages, Shift+F10 and the Menu key
    // for the focused control's context menu, the focused control's own keys, then the dialog manager's keys.
    // Returns true when the message was consumed.
    bool PreTranslateMessage(MSG& message);
    // The controls that Tab visits, in order (tab pages contribute their active page).
    std::vector<Control*> TabCycle() const;
    // Buttons that Esc presses: the first of them that is enabled and shown on the form.
    void SetCancelButtons(std::vector<Button*> buttons) { cancelButtons_ = std::move(buttons); }

    // ---- where the keyboard focus goes ----
    // A control that had the focus was disabled. The focus moves, once the handler that disabled it has set
    // the other controls' states (a start button enables its cancel button after disabling itself), to the
    // next enabled control after it in tab order on the same page.
    void FocusLeft(Control& control);
    // Moves the focus as FocusLeft asked; the message loop calls it between messages.
    void SettleFocus();
    // After a modal box: back to the window that had the focus before it, else to the next enabled control.
    void RestoreFocus(HWND before);
    // After an operation: back to the control that started it if it is enabled, else to the first enabled
    // control in tab order (on the starter's page first).
    void ReturnFocus(HWND starter);

protected:
    void CreateForm(const FormParams& params);
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool HandleKeyDown(const MSG& message);
    bool HandleMenuKey(const MSG& message);
    bool PressFocusedButton();
    void MoveFocus(bool backwards);
    // The design client size, or the largest window that the work area holds, centred in it.
    void FitToWorkArea();
    // The first enabled cancel button shown on the form, if any.
    void PressCancelButton();
    // The focus is on an enabled, visible control of this form.
    bool FocusIsUsable() const;
    bool StepPage(bool backwards);
    // The enabled, visible control that follows `from` in tab order on its page (nullptr when none).
    Control* NextEnabledAfter(const Control& from) const;
    SIZE minimumSize_{};
    SIZE designClient_{};
    UINT dpi_ = 96;
    RECT monitorArea_{};
    RECT workArea_{};
    bool shown_ = false;
    bool fitting_ = false;
    bool closed_ = false;
    bool shiftF10Down_ = false; // its release is not passed on
    std::vector<Button*> cancelButtons_;
    HWND focusLostFrom_ = nullptr; // the control that lost the focus by being disabled, until settled
    HWND focusBeforeDeactivation_ = nullptr;
};

// Brackets a long operation: the control that had the focus when it started gets it back at the end.
class FocusReturn {
public:
    explicit FocusReturn(Form& form);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    Form& form_;
    HWND starter_ = nullptr;
};

// The form a window belongs to (its top-level window's form), nullptr for other windows.
Form* FormOf(HWND window);

// A window shown modal to its owner: the owner is disabled while it is shown, Esc or the close button closes it,
// and the owner is active again once it has gone.
class ModalForm : public Form {
protected:
    explicit ModalForm(HWND owner) : owner_(owner) {}
    // Shows the window with the focus on first, runs shown (inside the modal loop, where a test reads and presses),
    // and returns once the window has closed.
    void RunModal(Control& first, const std::function<void()>& shown);
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool TranslateModal(MSG& message);
    HWND owner_;
};

} // namespace ui
