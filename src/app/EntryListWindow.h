#pragma once
// The modal window of a list of entries (what one category's analysis captured or skipped, what the last search
// left out): one virtual list over a table model, sorted by a click on a column header, resizable, closed by Esc
// or its close button.
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/TableModel.h"
#include "win/Hook.h"

#include <string>

namespace app {

class EntryListWindow : public ui::ModalForm {
public:
    // Builds the window (hidden) over the rows, which must outlive it; the caption also names the list.
    EntryListWindow(HWND owner, ui::TableModel& rows, const std::wstring& caption);

    ui::ListView Entries;

    // Shows the window modal to its owner and returns once it has closed; the owner is disabled meanwhile.
    void ShowModal();

    // For tests: runs once the window is shown, inside its modal loop (to read it, click it, press Esc).
    struct WhileShown : win::HookPoint<void(EntryListWindow&)> {};
};

} // namespace app
