#include "app/EntryListWindow.h"

#include "ui/Application.h"

namespace app {

namespace {

constexpr int kClientWidth = 760;
constexpr int kClientHeight = 460;

} // namespace

EntryListWindow::EntryListWindow(HWND owner, ui::TableModel& rows, const std::wstring& caption) : owner_(owner) {
    CreateForm({.className = L"TEntryListWindow",
                .caption = caption,
                .clientSize = SIZE{kClientWidth, kClientHeight},
                .minimumSize = SIZE{420, 260},
                .owner = owner});
    Entries.Create(*this, {.at = {8, 8, kClientWidth - 16, kClientHeight - 16},
                           .anchors = ui::kAnchorAll,
                           .virtualRows = true,
                           .accessibleName = caption,
                           .tabOrder = 0});
    Entries.SetModel(rows);
}

bool EntryListWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The owner comes back before this window goes, so that Windows activates the owner and no other program.
    if (message == WM_CLOSE && owner_) EnableWindow(owner_, TRUE);
    return Form::HandleMessage(message, wParam, lParam, result);
}

bool EntryListWindow::TranslateModal(MSG& message) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
        (message.hwnd == Handle() || IsChild(Handle(), message.hwnd))) {
        Close();
        return true;
    }
    return PreTranslateMessage(message);
}

void EntryListWindow::ShowModal() {
    if (owner_) EnableWindow(owner_, FALSE);
    Show();
    Entries.SetFocus();
    ui::Guarded([this] { win::CallHook<WhileShown>(*this); });
    MSG message;
    while (!Closed()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam)); // the main loop ends too
            break;
        }
        if (got < 0) break;
        ui::Deliver(message, [this](MSG& m) { return TranslateModal(m); });
    }
    if (owner_) {
        EnableWindow(owner_, TRUE);
        SetActiveWindow(owner_);
    }
}

} // namespace app
