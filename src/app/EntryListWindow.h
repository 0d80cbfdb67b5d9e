#pragma once
// The modal window that lists what one category's analysis captured or skipped: one virtual list over the
// analysis's own records, sorted by a click on a column header, resizable, closed by Esc or its close button.
#include "analysis/CategoryListing.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "win/Hook.h"

namespace app {

class EntryListWindow : public ui::Form {
public:
    // Builds the window (hidden) over the listing, which must outlive it.
    EntryListWindow(HWND owner, analysis::CategoryListing& listing);

    ui::ListView Entries;

    // Shows the window modal to its owner and returns once it has closed; the owner is disabled meanwhile.
    void ShowModal();

    // For tests: runs once the window is shown, inside its modal loop (to read it, click it, press Esc).
    struct WhileShown : win::HookPoint<void(EntryListWindow&)> {};

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool TranslateModal(MSG& message);
    HWND owner_;
    analysis::CategoryListing& listing_;
};

} // namespace app
