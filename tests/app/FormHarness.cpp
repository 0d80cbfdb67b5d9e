/*
 * Builds the main form in the test's own thread and works it with the window messages a user's
 * actions would cause. A hook catches message boxes from before the form is built until after it
 * is destroyed, so none waits for a person. The operating methods mostly send their messages, so
 * the effect is there when they return; the harness pumps the queue after building the form, after
 * destroying it and after a tab click.
 */
#include "FormHarness.h"

#include "support/Hooks.h"
#include "win/Environment.h"
#include "win/Shell.h"

#include <commctrl.h>
#include <gtest/gtest.h>

// The hook is in place before the form is created, so a box shown during construction is recorded
// and answered too. It keeps a pointer to this harness, which therefore must not be copied.
FormHarness::FormHarness(bool shown) {
    hook_ = std::make_unique<win::ScopedHook<win::hook::MessageBox>>(
        [this](const win::MessageBoxRequest& r) { return Answer(r); });
    ui::Application& application = ui::App();
    application.Initialize();
    application.MainFormOnTaskBar = true;
    application.CreateForm(form_);
    if (shown) form_->Show();
    Pump();
}

// The form goes first, then the messages it left behind are dispatched, and the hook goes last, so
// a box shown on the way out still gets an answer instead of blocking the run.
FormHarness::~FormHarness() {
    form_.reset();
    Pump();
    hook_.reset();
}

// Records the box first, then takes the first answer available: a nonzero result of onBox, the
// front of the queue, or the default button. When onBox answers, the queue keeps its entry for a
// later box.
int FormHarness::Answer(const win::MessageBoxRequest& request) {
    boxes_.push_back(request);
    if (onBox) {
        if (int answer = onBox(request)) return answer;
    }
    if (!answers_.empty()) {
        int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // The flags pack the button set and the default button into separate bit groups. MB_YESNO |
    // MB_DEFBUTTON2 is split into MB_YESNO and "second", which gives IDNO.
    UINT buttons = request.flags & MB_TYPEMASK;
    bool second = (request.flags & MB_DEFMASK) == MB_DEFBUTTON2;
    switch (buttons) {
    case MB_YESNO:
        return second ? IDNO : IDYES;
    case MB_OKCANCEL:
        return second ? IDCANCEL : IDOK;
    case MB_YESNOCANCEL:
        return second ? IDNO : IDYES;
    default:
        return IDOK;
    }
}

std::vector<std::wstring> FormHarness::BoxTexts() const {
    std::vector<std::wstring> texts;
    for (const auto& box : boxes_)
        texts.push_back(box.text);
    return texts;
}

win::ScopedHook<win::hook::PopupMenu> FormHarness::PickFromMenu(std::wstring text,
                                                                std::vector<std::vector<std::wstring>>& menus,
                                                                std::vector<std::vector<bool>>* enabled) {
    // The text is copied, but menus and enabled are used through the caller's variables, which
    // must outlive the returned hook.
    return win::ScopedHook<win::hook::PopupMenu>([this, text, &menus, enabled](const win::PopupMenuRequest& request) {
        EXPECT_EQ(request.owner, form_->Handle());
        std::vector<std::wstring> items;
        std::vector<bool> pickable;
        // Stays 0, meaning nothing was picked, when no item has the text; if several have it, the
        // last one counts.
        int id = 0;
        for (const win::MenuItem& item : request.items) {
            items.push_back(item.text);
            pickable.push_back(item.enabled);
            if (item.text == text) id = item.id;
        }
        menus.push_back(items);
        if (enabled) enabled->push_back(pickable);
        return id;
    });
}

bool FormHarness::Click(ui::Button& button) {
    if (!button.Enabled() || !button.ShownOnForm()) return false;
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
    return true;
}

void FormHarness::Tick(ui::ListView& list, int row, bool on) {
    list.SetChecked(row, on);
}

void FormHarness::Select(ui::ListView& list, int row) {
    list.SetSelectedIndex(row);
}

// Setting the index from code makes Windows send no CBN_SELCHANGE, so the notification is sent to
// the parent by hand; otherwise the form would not react to the choice.
void FormHarness::Choose(ui::ComboBox& box, int index) {
    box.SetItemIndex(index);
    HWND parent = GetParent(box.Handle());
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box.Handle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box.Handle()));
}

void FormHarness::ClickTab(int index) {
    HWND tabs = form_->Pages.Handle();
    RECT tab{};
    SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
    LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tabs, WM_LBUTTONUP, 0, at);
    Pump();
}

void FormHarness::OpenFinder(const std::wstring& drive, int limitIndex) {
    ClickTab(1);
    for (int i = 0; i < form_->DriveBox.Count(); ++i)
        if (form_->DriveBox.Item(i) == drive) Choose(form_->DriveBox, i);
    // A failed ASSERT leaves this method but not the calling test, which goes on without the limit
    // having been chosen.
    ASSERT_EQ(form_->DriveBox.SelectedText(), drive);
    Choose(form_->LimitBox, limitIndex);
}

void FormHarness::Pump() {
    ui::App().ProcessMessages();
}

void FormHarness::DuringAnalysis(const std::function<void()>& during) {
    fixture::Hooks overrides;
    overrides.Install<win::hook::EnvironmentVariable>(
        [](const wchar_t*) -> std::optional<std::wstring> { return L""; });
    overrides.Install<win::hook::WindowsDirectory>([]() -> std::optional<std::wstring> { return L""; });
    // The callback may use during by reference because ScanClick runs the query before it returns;
    // the hooks end with this method.
    overrides.Install<win::hook::QueryRecycleBin>([&](SHQUERYRBINFO&) -> std::optional<HRESULT> {
        during();
        return S_OK;
    });
    form_->ScanClick();
}

std::vector<std::wstring> FormHarness::Row(const ui::ListView& list, int row) {
    std::vector<std::wstring> cells;
    for (int column = 0; column < list.ColumnCount(); ++column)
        cells.push_back(list.Cell(row, column));
    return cells;
}

std::vector<std::vector<std::wstring>> FormHarness::Rows(const ui::ListView& list) {
    std::vector<std::vector<std::wstring>> rows;
    for (int i = 0; i < list.Count(); ++i)
        rows.push_back(Row(list, i));
    return rows;
}

void FormHarness::ClickHeader(ui::ListView& list, int column) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(list.Handle(), LVM_GETHEADER, 0, 0));
    RECT item{};
    SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    // The middle of the column keeps clear of the dividers at its edges, where a press would start
    // resizing the column instead of sorting.
    const LPARAM inside = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    SendMessageW(header, WM_LBUTTONUP, 0, inside);
}

std::wstring FormHarness::SortArrow(const ui::ListView& list) {
    bool descending = false;
    const int column = list.SortArrowColumn(&descending);
    if (column < 0) return L"none";
    return std::to_wstring(column) + (descending ? L" down" : L" up");
}
