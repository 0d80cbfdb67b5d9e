#pragma once
// A top-level window (class of the form's own name) with a close query, a minimum size, DPI-aware layout
// and the keyboard cycle over its controls.
#include "ui/Control.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

struct FormParams {
    const wchar_t* className = L"TForm";
    std::wstring caption;
    SIZE clientSize{};  // design pixels
    SIZE minimumSize{}; // whole window, design pixels
};

class Form : public Container {
public:
    Form() = default;
    ~Form() override;

    // Called on every close attempt; set canClose to false to keep the window open.
    std::function<void(bool& canClose)> onCloseQuery;

    UINT Dpi() const override { return dpi_; }
    std::wstring Caption() const;
    // Shows the window; centred on its monitor the first time.
    void Show();
    // A close attempt through the close query (as the title bar's close button or Alt+F4).
    void Close();
    bool Closed() const { return closed_; }
    // Re-lays the whole window for a new DPI, as on WM_DPICHANGED.
    void ChangeDpi(UINT dpi, const RECT* suggested);

    // Keyboard handling of the message loop: Tab cycle, Enter on the focused button, then the dialog
    // manager's keys. Returns true when the message was consumed.
    bool PreTranslateMessage(MSG& message);
    // The controls that Tab visits, in order (tab pages contribute their active page).
    std::vector<Control*> TabCycle() const;

protected:
    void CreateForm(const FormParams& params);
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void ApplyDpiToAll();
    void MoveFocus(bool backwards);
    SIZE minimumSize_{};
    UINT dpi_ = 96;
    bool shown_ = false;
    bool closed_ = false;
};

} // namespace ui
