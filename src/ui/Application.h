#pragma once
// The application object: start-up, the message loop, message boxes and the display of escaped exceptions.
#include "ui/Exception.h"
#include "win/Dialogs.h"

#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace ui {

class Form;

class Application {
public:
    // Common controls, per-monitor DPI awareness where the manifest has not set it.
    void Initialize();
    bool MainFormOnTaskBar = false;

    // Creates the form; the first form created becomes the main form, whose closing ends Run.
    template <typename T> void CreateForm(std::unique_ptr<T>& form) {
        form = std::make_unique<T>();
        if (!mainForm_) mainForm_ = form.get();
    }
    // Shows the main form and dispatches messages until it has closed.
    void Run();
    // Dispatches every pending message, then returns.
    void ProcessMessages();
    bool Terminated() const { return terminated_; }
    // The main form has been destroyed: Run ends.
    void MainFormDestroyed(Form& form);
    Form* MainForm() const { return mainForm_; }
    // Forgets the main form, so that a test can build the next one in the same process.
    void ResetMainForm();

    // The question box: text, explicit caption and style flags; returns the pressed button.
    int MessageBox(const std::wstring& text, const std::wstring& caption, UINT flags);
    void ShowException(const Exception& error);
    // The window that message boxes are modal to: the main form while it is open.
    HWND BoxOwner() const;
    // The full path of the running executable.
    std::wstring ExeName() const;
    // The default title: the executable's file name without its extension.
    std::wstring Title() const;

private:
    bool TranslateKeyboard(MSG& message);
    void SettleFocus();
    Form* mainForm_ = nullptr;
    bool terminated_ = false;
    bool running_ = false;
};

Application& App();

// The plain message box: the text, no icon, one OK button, the application's title as caption.
void ShowMessage(const std::wstring& text);

// Every box goes through here; after a real box the focus goes back where it was.
int ShowMessageBox(const win::MessageBoxRequest& request);

// One message of a message loop: the window's own keys take it first (true when they consumed it); otherwise
// it is translated and dispatched.
template <typename OwnKeys> void Deliver(MSG& message, OwnKeys&& ownKeys) {
    if (std::forward<OwnKeys>(ownKeys)(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// Runs an event handler; an exception that escapes it is shown by the application object and the program goes on.
template <typename F> void Guarded(F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (const Exception& error) {
        App().ShowException(error);
    } catch (...) {
        App().ShowException(Exception(L""));
    }
}

} // namespace ui
