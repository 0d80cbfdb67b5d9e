#include "FormHarness.h"

#include "app/DriveSummary.h"
#include "app/Startup.h"
#include "fs/FormatSize.h"
#include "fs/WinOps.h"
#include "support/FormatSettings.h"
#include "support/ShellRecorder.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using app::DriveSummaryText;
using app::RunGuarded;
using app::StartProgram;
using fs::CurrentFormatSettings;
using fs::FormatSettings;
using fs::SetFormatSettings;

namespace {

using core::Exception;

RECT At(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

LOGFONTW FontOf(const ui::Control& control) {
    LOGFONTW font{};
    auto handle = reinterpret_cast<HFONT>(SendMessageW(control.Handle(), WM_GETFONT, 0, 0));
    GetObjectW(handle, sizeof font, &font);
    return font;
}

// The first top-level window of the process with the class (any when null) and the caption. A check for
// windows stays within one process: other test executables show their own windows at the same time.
HWND FindProcessWindow(DWORD process, const wchar_t* className, const wchar_t* caption, bool visibleOnly = false) {
    struct Search {
        DWORD process;
        const wchar_t* className;
        const wchar_t* caption;
        bool visibleOnly;
        HWND found = nullptr;
    } search{process, className, caption, visibleOnly};
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            if (owner != s->process || wcscmp(text, s->caption) != 0) return TRUE;
            if (s->visibleOnly && !IsWindowVisible(window)) return TRUE;
            if (s->className && lstrcmpiW(ClassOf(window).c_str(), s->className) != 0) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

::testing::AssertionResult SameRect(const RECT& actual, const RECT& expected) {
    if (EqualRect(&actual, &expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.left << "," << actual.top << ")-(" << actual.right << ","
                                         << actual.bottom << ") instead of (" << expected.left << "," << expected.top
                                         << ")-(" << expected.right << "," << expected.bottom << ")";
}

struct Placed {
    const char* name;
    ui::Control& control;
    RECT at; // at 96 DPI, relative to the parent's client area
};

std::vector<Placed> FixedSizeControls(TForm1& f) {
    return {
        {"Pages", f.Pages, At(8, 92, 864, 645)},
        {"Results", f.Results, At(16, 46, 824, 248)},
        {"AllButton", f.AllButton, At(16, 348, 200, 30)},
        {"NoneButton", f.NoneButton, At(234, 348, 160, 30)},
        {"AdminButton", f.AdminButton, At(630, 348, 210, 30)},
        {"ScanButton", f.ScanButton, At(16, 385, 160, 38)},
        {"CancelButton", f.CancelButton, At(194, 385, 140, 38)},
        {"DetailsButton", f.DetailsButton, At(344, 385, 140, 38)},
        {"CleanButton", f.CleanButton, At(494, 385, 180, 38)},
        {"LegalButton", f.LegalButton, At(700, 385, 140, 38)},
        {"Progress", f.Progress, At(16, 427, 824, 10)},
        {"DetailsMemo", f.DetailsMemo, At(16, 440, 824, 140)},
        {"DriveBox", f.DriveBox, At(16, 34, 140, 25)},
        {"LimitBox", f.LimitBox, At(174, 34, 140, 25)},
        {"FindButton", f.FindButton, At(334, 30, 144, 34)},
        {"FindCancelButton", f.FindCancelButton, At(490, 30, 126, 34)},
        {"FindStatus", f.FindStatus, At(16, 103, 820, 34)},
        {"LargeResults", f.LargeResults, At(16, 143, 824, 407)},
        {"OpenFolderButton", f.OpenFolderButton, At(16, 567, 235, 35)},
    };
}

struct Captioned {
    const char* name;
    ui::Control& control;
    std::wstring caption;
    bool enabled;
};

} // namespace

// ---- layout at start-up ----

TEST(MainFormLayout, WindowHasItsCaptionClientSizeAndMinimumSize) {
    FormHarness h;
    TForm1& f = h.Form();
    EXPECT_EQ(f.Caption(), L"Ordaxo 0.4 BETA");
    SIZE client = ClientSize(f.Handle());
    EXPECT_EQ(client.cx, 880);
    EXPECT_EQ(client.cy, 745);
    MINMAXINFO limits{};
    SendMessageW(f.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 896);
    EXPECT_EQ(limits.ptMinTrackSize.y, 785);
}

TEST(MainFormLayout, WindowIsCentredOnTheScreenWhenFirstShown) {
    FormHarness h(true);
    RECT window{};
    GetWindowRect(h.Form().Handle(), &window);
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromWindow(h.Form().Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    EXPECT_NEAR(window.left - monitor.rcMonitor.left, monitor.rcMonitor.right - window.right, 1);
    EXPECT_NEAR(window.top - monitor.rcMonitor.top, monitor.rcMonitor.bottom - window.bottom, 1);
}

TEST(MainFormLayout, FixedSizeControlsSitWhereTheLayoutPutsThem) {
    FormHarness h;
    for (const auto& p : FixedSizeControls(h.Form()))
        EXPECT_TRUE(SameRect(FormHarness::Rect(p.control), p.at)) << p.name;
}

TEST(MainFormLayout, LabelsStartAtTheirPlaceAndFitTheirCaption) {
    FormHarness h;
    TForm1& f = h.Form();
    struct {
        const char* name;
        ui::Label& label;
        POINT at;
    } labels[] = {
        {"TitleLabel", f.TitleLabel, {24, 20}},
        {"SubLabel", f.SubLabel, {26, 65}},
        {"DiskLabel", f.DiskLabel, {18, 11}},
        {"StatusLabel", f.StatusLabel, {18, 307}},
        {"SelectionLabel", f.SelectionLabel, {18, 327}},
        {"DriveCaption", f.DriveCaption, {16, 12}},
        {"LimitCaption", f.LimitCaption, {174, 12}},
        {"FinderHint", f.FinderHint, {16, 77}},
    };
    for (const auto& l : labels) {
        RECT r = FormHarness::Rect(l.label);
        EXPECT_EQ(r.left, l.at.x) << l.name;
        EXPECT_EQ(r.top, l.at.y) << l.name;
        // Auto size: exactly the caption's extent in the label's own font.
        HDC dc = GetDC(l.label.Handle());
        auto old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(l.label.Handle(), WM_GETFONT, 0, 0)));
        std::wstring text = l.label.Caption();
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(l.label.Handle(), dc);
        EXPECT_EQ(r.right - r.left, extent.cx) << l.name;
        EXPECT_EQ(r.bottom - r.top, extent.cy) << l.name;
    }
}

TEST(MainFormLayout, CaptionsAndEnabledStatesAtStartUp) {
    FormHarness h;
    TForm1& f = h.Form();
    const Captioned controls[] = {
        {"TitleLabel", f.TitleLabel, L"ORDAXO", true},
        {"SubLabel", f.SubLabel, L"0.4 BETA  |  Analyse und kontrollierte Bereinigung", true},
        {"StatusLabel", f.StatusLabel, L"Bereit zur Analyse.", true},
        {"SelectionLabel", f.SelectionLabel, L"Ausgewählt: 0 B", true},
        {"AllButton", f.AllButton, L"Alle auswählen", false},
        {"NoneButton", f.NoneButton, L"Auswahl aufheben", false},
        {"AdminButton", f.AdminButton, L"Als Administrator starten", true},
        {"ScanButton", f.ScanButton, L"Analysieren", true},
        {"CancelButton", f.CancelButton, L"Abbrechen", false},
        {"DetailsButton", f.DetailsButton, L"Details ein / aus", true},
        {"CleanButton", f.CleanButton, L"Bereinigen", false},
        {"LegalButton", f.LegalButton, L"Rechtliches", true},
        {"DetailsMemo", f.DetailsMemo, L"", true},
        {"DriveCaption", f.DriveCaption, L"Laufwerk", true},
        {"LimitCaption", f.LimitCaption, L"Mindestgröße", true},
        {"FindButton", f.FindButton, L"Dateien suchen", true},
        {"FindCancelButton", f.FindCancelButton, L"Abbrechen", false},
        {"FinderHint", f.FinderHint, L"Nur Analyse. Systemordner und Verknüpfungen werden übersprungen.", true},
        {"FindStatus", f.FindStatus, L"Bereit.", true},
        {"OpenFolderButton", f.OpenFolderButton, L"Speicherort im Explorer öffnen", true},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(c.control.Text(), c.caption) << c.name;
        EXPECT_EQ(c.control.Enabled(), c.enabled) << c.name;
        EXPECT_TRUE(c.control.Visible()) << c.name;
    }
    EXPECT_TRUE(f.Results.Enabled());
    EXPECT_TRUE(f.LargeResults.Enabled());
    EXPECT_TRUE(f.DriveBox.Enabled());
    EXPECT_TRUE(f.LimitBox.Enabled());
    EXPECT_EQ(f.Progress.Max(), 100);
    EXPECT_EQ(f.Progress.Position(), 0);
    EXPECT_FALSE(Peer::Busy(f));
    EXPECT_FALSE(Peer::CancelRequested(f));
    EXPECT_FALSE(Peer::AnalysisComplete(f));
}

TEST(MainFormLayout, EveryControlIsAChildWindowOfItsStandardClass) {
    FormHarness h;
    TForm1& f = h.Form();
    struct {
        ui::Control& control;
        const wchar_t* className;
        HWND parent;
    } expected[] = {
        {f.TitleLabel, L"Static", f.Handle()},
        {f.SubLabel, L"Static", f.Handle()},
        {f.Pages, L"SysTabControl32", f.Handle()},
        {f.DiskLabel, L"Static", f.CleanerTab.Handle()},
        {f.Results, L"SysListView32", f.CleanerTab.Handle()},
        {f.ScanButton, L"Button", f.CleanerTab.Handle()},
        {f.Progress, L"msctls_progress32", f.CleanerTab.Handle()},
        {f.DetailsMemo, L"Edit", f.CleanerTab.Handle()},
        {f.DriveBox, L"ComboBox", f.FinderTab.Handle()},
        {f.FindStatus, L"Static", f.FinderTab.Handle()},
        {f.LargeResults, L"SysListView32", f.FinderTab.Handle()},
        {f.OpenFolderButton, L"Button", f.FinderTab.Handle()},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(lstrcmpiW(ClassOf(e.control.Handle()).c_str(), e.className), 0) << ClassOf(e.control.Handle());
        EXPECT_EQ(GetParent(e.control.Handle()), e.parent) << ClassOf(e.control.Handle());
    }
    // The pages are windows inside the tab control, filling its display area.
    for (ui::TabSheet* page : {&f.CleanerTab, &f.FinderTab}) {
        EXPECT_EQ(GetParent(page->Handle()), f.Pages.Handle());
        RECT r{};
        GetWindowRect(page->Handle(), &r);
        MapWindowPoints(HWND_DESKTOP, f.Pages.Handle(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_TRUE(SameRect(r, f.Pages.DisplayRect()));
    }
    EXPECT_EQ(f.Pages.PageCount(), 2);
    EXPECT_EQ(f.CleanerTab.Caption(), L"Bereinigung");
    EXPECT_EQ(f.FinderTab.Caption(), L"Große Dateien");
    EXPECT_EQ(f.Pages.ActivePageIndex(), 0);
    EXPECT_TRUE(f.CleanerTab.Visible());
    EXPECT_FALSE(f.FinderTab.Visible());
}

TEST(MainFormLayout, FontsAreSegoeUiWithABoldTitleAndBoldLabels) {
    FormHarness h;
    TForm1& f = h.Form();
    struct {
        const char* name;
        ui::Control& control;
        LONG height;
        bool bold;
    } fonts[] = {
        {"TitleLabel", f.TitleLabel, -32, true},   {"DiskLabel", f.DiskLabel, -13, true},
        {"StatusLabel", f.StatusLabel, -13, true}, {"SelectionLabel", f.SelectionLabel, -13, false},
        {"SubLabel", f.SubLabel, -13, false},      {"ScanButton", f.ScanButton, -13, false},
        {"Results", f.Results, -13, false},        {"DetailsMemo", f.DetailsMemo, -13, false},
        {"DriveBox", f.DriveBox, -13, false},      {"FindStatus", f.FindStatus, -13, false},
    };
    for (const auto& e : fonts) {
        LOGFONTW font = FontOf(e.control);
        EXPECT_STREQ(font.lfFaceName, L"Segoe UI") << e.name;
        EXPECT_EQ(font.lfHeight, e.height) << e.name;
        EXPECT_EQ(font.lfWeight >= FW_BOLD, e.bold) << e.name;
    }
    // The title's colour value 8404992: red 0, green 64, blue 128.
    HDC dc = GetDC(f.Handle());
    SendMessageW(f.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(f.TitleLabel.Handle()));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 64, 128));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    ReleaseDC(f.Handle(), dc);
}

TEST(MainFormLayout, ListColumnsAndStyles) {
    FormHarness h;
    TForm1& f = h.Form();
    const std::vector<std::pair<std::wstring, int>> results = {
        {L"Kategorie", 320}, {L"Dateigröße", 125}, {L"Einträge", 105}, {L"Status", 260}};
    const std::vector<std::pair<std::wstring, int>> large = {
        {L"Dateigröße", 112}, {L"Dateiname", 230}, {L"Vollständiger Pfad", 470}};
    auto columns = [](const ui::ListView& list) {
        std::vector<std::pair<std::wstring, int>> found;
        for (int i = 0; i < list.ColumnCount(); ++i)
            found.emplace_back(list.ColumnCaption(i), list.ColumnWidth(i));
        return found;
    };
    EXPECT_EQ(columns(f.Results), results);
    EXPECT_EQ(columns(f.LargeResults), large);
    auto extended = [](const ui::ListView& list) {
        return static_cast<DWORD>(SendMessageW(list.Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    };
    EXPECT_TRUE(extended(f.Results) & LVS_EX_CHECKBOXES);
    EXPECT_FALSE(extended(f.LargeResults) & LVS_EX_CHECKBOXES);
    for (const ui::ListView* list : {&f.Results, &f.LargeResults}) {
        EXPECT_TRUE(extended(*list) & LVS_EX_FULLROWSELECT);
        LONG style = GetWindowLongW(list->Handle(), GWL_STYLE);
        EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
        EXPECT_FALSE(style & LVS_EDITLABELS);
    }
    LONG memo = GetWindowLongW(f.DetailsMemo.Handle(), GWL_STYLE);
    EXPECT_TRUE(memo & ES_READONLY);
    EXPECT_TRUE(memo & WS_VSCROLL);
    EXPECT_FALSE(memo & WS_HSCROLL);
    for (const ui::ComboBox* box : {&f.DriveBox, &f.LimitBox})
        EXPECT_EQ(GetWindowLongW(box->Handle(), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
}

// ---- keyboard ----

namespace {

void PressKey(HWND target, WPARAM key) {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

} // namespace

TEST(MainFormKeyboard, TabVisitsTheEnabledControlsInTabOrder) {
    FormHarness h(true);
    TForm1& f = h.Form();
    // Disabled buttons and the progress bar are skipped.
    const HWND cleaner[] = {f.Pages.Handle(),         f.Results.Handle(),     f.ScanButton.Handle(),
                            f.DetailsButton.Handle(), f.LegalButton.Handle(), f.DetailsMemo.Handle(),
                            f.AdminButton.Handle(),   f.Pages.Handle()};
    EXPECT_EQ(GetFocus(), cleaner[0]);
    for (size_t i = 1; i < std::size(cleaner); ++i) {
        PressKey(GetFocus(), VK_TAB);
        h.Pump();
        EXPECT_EQ(GetFocus(), cleaner[i]) << "step " << i << ": " << ClassOf(GetFocus());
    }
    h.ClickTab(1);
    f.Pages.SetFocus();
    const HWND finder[] = {f.DriveBox.Handle(),     f.LimitBox.Handle(),         f.FindButton.Handle(),
                           f.LargeResults.Handle(), f.OpenFolderButton.Handle(), f.Pages.Handle()};
    for (HWND next : finder) {
        PressKey(GetFocus(), VK_TAB);
        h.Pump();
        EXPECT_EQ(GetFocus(), next) << ClassOf(GetFocus());
    }
}

TEST(MainFormKeyboard, EnterAndSpacePressTheFocusedButton) {
    FormHarness h(true);
    TForm1& f = h.Form();
    f.LegalButton.SetFocus();
    PressKey(f.LegalButton.Handle(), VK_RETURN);
    h.Pump();
    ASSERT_EQ(h.Boxes().size(), 1u);
    EXPECT_EQ(h.Boxes()[0].text.substr(0, 15), L"Ordaxo 0.4 BETA");
    f.AdminButton.SetFocus();
    PressKey(f.AdminButton.Handle(), VK_SPACE);
    h.Pump();
    ASSERT_EQ(h.Boxes().size(), 2u);
    EXPECT_EQ(h.Boxes()[1].caption, L"Administrator");
}

TEST(MainFormKeyboard, AltF4GoesThroughTheCloseQuery) {
    FormHarness h(true);
    TForm1& f = h.Form();
    h.DuringAnalysis([&] {
        f.LegalButton.SetFocus(); // the scan button is disabled while the analysis runs
        PostMessageW(GetFocus(), WM_SYSKEYDOWN, VK_F4, 0x20000001); // bit 29: Alt held
        h.Pump();
        EXPECT_FALSE(h.Closed());
        EXPECT_TRUE(Peer::CancelRequested(f));
    });
    f.ScanButton.SetFocus();
    PostMessageW(GetFocus(), WM_SYSKEYDOWN, VK_F4, 0x20000001);
    h.Pump();
    EXPECT_TRUE(h.Closed());
}

// ---- operation-state protocol and the window-wide handlers ----

TEST(MainFormBusy, CloseIsRefusedWhileBusyAndBecomesACancelRequest) {
    FormHarness h;
    TForm1& f = h.Form();
    h.DuringAnalysis([&] {
        h.TryClose();
        EXPECT_FALSE(h.Closed());
        EXPECT_TRUE(IsWindow(f.Handle()));
        EXPECT_TRUE(Peer::CancelRequested(f));
        // The cancel buttons keep their state.
        EXPECT_TRUE(f.CancelButton.Enabled());
        EXPECT_FALSE(f.FindCancelButton.Enabled());
    });
    h.TryClose();
    EXPECT_TRUE(h.Closed());
    EXPECT_FALSE(IsWindow(f.Handle()));
    EXPECT_TRUE(h.Boxes().empty());
}

TEST(MainFormBusy, CloseWhileIdleLeavesTheCancelFlagAlone) {
    FormHarness h;
    bool canClose = false;
    h.Form().FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_FALSE(Peer::CancelRequested(h.Form()));
}

TEST(MainFormBusy, TabSwitchIsRefusedWhileBusyAndAllowedWhenIdle) {
    FormHarness h;
    TForm1& f = h.Form();
    h.DuringAnalysis([&] {
        h.ClickTab(1);
        EXPECT_EQ(f.Pages.ActivePageIndex(), 0);
        EXPECT_TRUE(f.CleanerTab.Visible());
        EXPECT_FALSE(f.FinderTab.Visible());
        EXPECT_FALSE(Peer::CancelRequested(f));
        EXPECT_TRUE(h.Boxes().empty());
    });
    h.ClickTab(1);
    EXPECT_EQ(f.Pages.ActivePageIndex(), 1);
    EXPECT_FALSE(f.CleanerTab.Visible());
    EXPECT_TRUE(f.FinderTab.Visible());
    h.ClickTab(0);
    EXPECT_EQ(f.Pages.ActivePageIndex(), 0);
    EXPECT_TRUE(f.CleanerTab.Visible());
}

TEST(MainFormBusy, CancelButtonSetsTheRequestAndDisablesItselfWhateverTheBusyFlag) {
    for (bool busy : {true, false}) {
        FormHarness h;
        TForm1& f = h.Form();
        auto clickCancel = [&] {
            f.CancelButton.SetEnabled(true); // as while an operation runs
            EXPECT_TRUE(FormHarness::Click(f.CancelButton));
            EXPECT_TRUE(Peer::CancelRequested(f));
            EXPECT_FALSE(f.CancelButton.Enabled());
            // A second click cannot happen.
            EXPECT_FALSE(FormHarness::Click(f.CancelButton));
            EXPECT_EQ(Peer::Busy(f), busy);
        };
        if (busy)
            h.DuringAnalysis(clickCancel);
        else
            clickCancel();
    }
}

TEST(MainFormHandlers, DetailsButtonTogglesTheMemoAndKeepsItsPlace) {
    FormHarness h;
    TForm1& f = h.Form();
    RECT before = FormHarness::Rect(f.DetailsMemo);
    ASSERT_TRUE(FormHarness::Click(f.DetailsButton));
    EXPECT_FALSE(f.DetailsMemo.Visible());
    EXPECT_FALSE(f.DetailsMemo.ShownOnForm());
    EXPECT_TRUE(SameRect(FormHarness::Rect(f.DetailsMemo), before));
    ASSERT_TRUE(FormHarness::Click(f.DetailsButton));
    EXPECT_TRUE(f.DetailsMemo.Visible());
    EXPECT_TRUE(f.DetailsMemo.ShownOnForm());
}

TEST(MainFormHandlers, LegalNoticeIsAPlainBoxWithExactlyFourLines) {
    FormHarness h;
    TForm1& f = h.Form();
    // Shown whatever the busy flag says.
    h.DuringAnalysis([&] { EXPECT_TRUE(FormHarness::Click(f.LegalButton)); });
    ASSERT_EQ(h.Boxes().size(), 1u);
    const ui::MessageBoxRequest& box = h.Boxes()[0];
    EXPECT_EQ(box.text, L"Ordaxo 0.4 BETA\n"
                        L"Bereinigung erfolgt nach ausdrücklicher Freigabe und ist nicht rückgängig zu machen.\n"
                        L"Die angezeigten Größen sind logische Dateigrößen, keine garantierte Speicherfreigabe.\n"
                        L"Die Software befindet sich in Entwicklung.");
    EXPECT_EQ(box.caption, FormHarness::DefaultTitle());
    EXPECT_EQ(box.flags, static_cast<UINT>(MB_OK));
    EXPECT_EQ(box.owner, f.Handle());
}

TEST(MainFormHandlers, ExceptionEscapingAHandlerIsShownAndTheProgramGoesOn) {
    FormHarness h;
    TForm1& f = h.Form();
    f.LegalButton.onClick = [] { throw Exception(L"Etwas ging schief."); };
    f.DetailsButton.onClick = [] { throw 42; };
    ASSERT_TRUE(FormHarness::Click(f.LegalButton));
    ASSERT_TRUE(FormHarness::Click(f.DetailsButton));
    ASSERT_EQ(h.Boxes().size(), 2u);
    EXPECT_EQ(h.Boxes()[0].text, L"Etwas ging schief.");
    EXPECT_EQ(h.Boxes()[0].caption, FormHarness::DefaultTitle());
    EXPECT_EQ(h.Boxes()[1].text, L"");
    EXPECT_FALSE(h.Closed());
    EXPECT_TRUE(FormHarness::Click(f.AdminButton)); // still answers
}

TEST(StartUpGuard, ShowsTheProgramsExceptionOrAnEmptyOneAndReturnsZero) {
    std::vector<ui::MessageBoxRequest> boxes;
    ui::ScopedMessageBoxHook hook([&](const ui::MessageBoxRequest& r) {
        boxes.push_back(r);
        return IDOK;
    });
    EXPECT_EQ(RunGuarded([] { throw Exception(L"Start fehlgeschlagen."); }), 0);
    EXPECT_EQ(RunGuarded([] { throw std::runtime_error("x"); }), 0);
    EXPECT_EQ(RunGuarded([] {}), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"Start fehlgeschlagen.");
    EXPECT_EQ(boxes[1].text, L"");
    EXPECT_EQ(boxes[1].caption, ui::App().Title());
}

TEST(StartUpGuard, ConstructorFailureIsShownAndNoWindowStaysBehind) {
    fixture::ScopedFormatSettings saved; // the start-up reads the regional settings
    std::vector<ui::MessageBoxRequest> boxes;
    ui::ScopedMessageBoxHook hook([&](const ui::MessageBoxRequest& r) {
        boxes.push_back(r);
        return IDOK;
    });
    win::ScopedOverrides o;
    // The catalogue reads the environment while the window is being built.
    o->environmentVariable = [](const wchar_t*) -> std::optional<std::wstring> {
        throw Exception(L"Umgebung nicht lesbar.");
    };
    EXPECT_EQ(RunGuarded(StartProgram), 0); // returns instead of entering the message loop
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Umgebung nicht lesbar.");
    EXPECT_EQ(FindProcessWindow(GetCurrentProcessId(), L"TForm1", L"Ordaxo 0.4 BETA"), nullptr);
    EXPECT_EQ(ui::App().MainForm(), nullptr);
}

// ---- system-drive summary ----

namespace {

struct DriveCase {
    const char* name;
    std::optional<std::wstring> windowsDirectory; // nullopt: the query fails
    bool spaceQuerySucceeds;
    std::wstring expectedRoot;
    std::wstring expectedText;
};

class DriveSummary : public ::testing::TestWithParam<DriveCase> {
protected:
    fixture::ScopedFormatSettings format_{fixture::kGermanFormat};
};

const ULONGLONG kGiB = 1024ull * 1024 * 1024;

} // namespace

TEST_P(DriveSummary, LabelShowsTheWindowsDrivesTotalAndFreeSpace) {
    const DriveCase& c = GetParam();
    std::vector<std::wstring> roots;
    win::ScopedOverrides o;
    o->windowsDirectory = [&]() -> std::optional<std::wstring> { return c.windowsDirectory.value_or(L""); };
    o->getDiskFreeSpace = [&](const std::wstring& root, win::DiskSpace& space) -> std::optional<bool> {
        roots.push_back(root);
        if (!c.spaceQuerySucceeds) return false;
        // A quota makes the caller's share smaller than the drive's free space; the label shows the latter.
        space = {10 * kGiB, 476 * kGiB + 312 * kGiB / 1000, 120 * kGiB + 51 * kGiB / 1000};
        return true;
    };
    FormHarness h;
    EXPECT_EQ(h.Form().DiskLabel.Caption(), c.expectedText);
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.back(), c.expectedRoot);
    EXPECT_EQ(DriveSummaryText(), c.expectedText);
    // The bold label grows with its text.
    EXPECT_GT(FormHarness::Rect(h.Form().DiskLabel).right, 18 + 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, DriveSummary,
                         ::testing::Values(DriveCase{"WindowsOnD", L"D:\\Windows", true, L"D:\\",
                                                     L"Systemlaufwerk D:\\     Gesamt: 476,31 GB     Frei: 120,05 GB"},
                                           DriveCase{"FolderUnreadable", std::nullopt, true, L"C:\\",
                                                     L"Systemlaufwerk C:\\     Gesamt: 476,31 GB     Frei: 120,05 GB"},
                                           DriveCase{"SpaceQueryFails", L"C:\\WINDOWS", false, L"C:\\",
                                                     L"Laufwerksinformationen nicht verfügbar."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DriveSummaryRefresh, FiguresChangeWithoutARestart) {
    fixture::ScopedFormatSettings comma(fixture::kGermanFormat);
    ULONGLONG free = 1 * kGiB;
    win::ScopedOverrides o;
    o->getDiskFreeSpace = [&](const std::wstring&, win::DiskSpace& space) -> std::optional<bool> {
        space = {free, 2 * kGiB, free};
        return true;
    };
    FormHarness h;
    EXPECT_NE(h.Form().DiskLabel.Caption().find(L"Frei: 1,00 GB"), std::wstring::npos);
    free = kGiB + kGiB / 2;
    Peer::UpdateDriveSummary(h.Form());
    EXPECT_NE(h.Form().DiskLabel.Caption().find(L"Frei: 1,50 GB"), std::wstring::npos);
}

// ---- elevated restart ----

namespace {

const wchar_t kAdminQuestion[] = L"Neue Instanz mit Administratorrechten starten? Danach erneut analysieren. Bei "
                                 L"Anmeldung mit einem anderen Konto werden dessen Benutzerordner verwendet.";

// The shell start observed through the seam; it answers with shellResult.
class ElevatedRestart : public ::testing::Test {
protected:
    ElevatedRestart() { harness = std::make_unique<FormHarness>(); }
    TForm1& Form() { return harness->Form(); }

    fixture::ShellRecorder shell;
    INT_PTR& shellResult = shell.answer;
    std::vector<fixture::ShellCall>& calls = shell.calls;
    std::unique_ptr<FormHarness> harness;
};

} // namespace

TEST_F(ElevatedRestart, NoOrEnterChangesNothing) {
    harness->AnswerNext(IDNO);
    ASSERT_TRUE(FormHarness::Click(Form().AdminButton));
    ASSERT_TRUE(FormHarness::Click(Form().AdminButton)); // unqueued: the default button, No
    ASSERT_EQ(harness->Boxes().size(), 2u);
    for (const auto& box : harness->Boxes()) {
        EXPECT_EQ(box.text, kAdminQuestion);
        EXPECT_EQ(box.caption, L"Administrator");
        EXPECT_EQ(box.flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(harness->Closed());
}

TEST_F(ElevatedRestart, DeclinedStartShowsTheRefusalAndKeepsTheWindow) {
    shellResult = SE_ERR_ACCESSDENIED; // the elevation prompt was declined
    std::vector<std::vector<std::wstring>> rows;
    for (int i = 0; i < Form().Results.Count(); ++i)
        rows.push_back(FormHarness::Row(Form().Results, i));
    harness->AnswerNext(IDYES);
    ASSERT_TRUE(FormHarness::Click(Form().AdminButton));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].owner, Form().Handle());
    EXPECT_EQ(calls[0].verb, L"runas");
    EXPECT_EQ(calls[0].file, ui::App().ExeName());
    ASSERT_EQ(harness->Boxes().size(), 2u);
    EXPECT_EQ(harness->Boxes()[1].text, L"Administratorstart abgebrochen oder nicht möglich.");
    EXPECT_EQ(harness->Boxes()[1].caption, FormHarness::DefaultTitle());
    EXPECT_EQ(harness->Boxes()[1].flags, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(harness->Closed());
    for (int i = 0; i < Form().Results.Count(); ++i)
        EXPECT_EQ(FormHarness::Row(Form().Results, i), rows[i]);
}

TEST_F(ElevatedRestart, StartedInstanceClosesTheWindowAtOnce) {
    shellResult = 33; // the smallest success
    HWND window = Form().Handle();
    harness->AnswerNext(IDYES);
    ASSERT_TRUE(FormHarness::Click(Form().AdminButton));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].owner, window);
    EXPECT_EQ(calls[0].verb, L"runas");
    EXPECT_EQ(calls[0].file, ui::App().ExeName());
    EXPECT_FALSE(calls[0].hasParameters);
    EXPECT_FALSE(calls[0].hasDirectory);
    EXPECT_EQ(calls[0].show, SW_SHOWNORMAL);
    EXPECT_TRUE(harness->Closed());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(harness->Boxes().size(), 1u);
}

TEST_F(ElevatedRestart, RefusesSilentlyWhileBusy) {
    harness->DuringAnalysis([&] { Form().AdminButtonClick(); });
    EXPECT_TRUE(harness->Boxes().empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(harness->Closed());
}

// ---- a real message box window ----

TEST(RealMessageBox, AppearsAsAWindowAndCanBeAnsweredFromOutside) {
    FormHarness h;
    ui::ScopedMessageBoxHook real(nullptr); // the real MessageBoxW this time
    std::wstring seenText;
    std::atomic<bool> answered{false};
    std::wstring title = FormHarness::DefaultTitle();
    std::thread outsider([&] {
        for (int i = 0; i < 200 && !answered; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            HWND box = FindProcessWindow(GetCurrentProcessId(), L"#32770", title.c_str());
            if (!box) continue;
            EnumChildWindows(
                box,
                [](HWND child, LPARAM found) {
                    wchar_t text[512] = {};
                    GetWindowTextW(child, text, 512);
                    if (wcsstr(text, L"Ordaxo 0.4 BETA")) *reinterpret_cast<std::wstring*>(found) = text;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&seenText));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            answered = true;
        }
    });
    h.Form().LegalClick(); // returns once the outsider has pressed OK
    outsider.join();
    EXPECT_TRUE(answered);
    EXPECT_NE(seenText.find(L"Die Software befindet sich in Entwicklung."), std::wstring::npos);
    EXPECT_FALSE(h.Closed());
}

// ---- resizing and DPI ----

TEST(MainFormResize, AnchoredControlsFollowTheWindowsEdges) {
    FormHarness h;
    TForm1& f = h.Form();
    RECT window{};
    GetWindowRect(f.Handle(), &window);
    SIZE before = ClientSize(f.Handle());
    SetWindowPos(f.Handle(), nullptr, 0, 0, window.right - window.left + 200, window.bottom - window.top + 100,
                 SWP_NOMOVE | SWP_NOZORDER);
    h.Pump();
    // Wine keeps a window within the screen, so the growth is measured rather than assumed.
    const int dx = ClientSize(f.Handle()).cx - before.cx, dy = ClientSize(f.Handle()).cy - before.cy;
    ASSERT_GT(dx, 0);
    ASSERT_GT(dy, 0);
    struct {
        const char* name;
        ui::Control& control;
        RECT expected;
    } cases[] = {
        {"Pages", f.Pages, At(8, 92, 864 + dx, 645 + dy)},
        {"Results", f.Results, At(16, 46, 824 + dx, 248)},
        {"LegalButton", f.LegalButton, At(700 + dx, 385, 140, 38)},
        {"Progress", f.Progress, At(16, 427, 824 + dx, 10)},
        {"DetailsMemo", f.DetailsMemo, At(16, 440, 824 + dx, 140 + dy)},
        {"LargeResults", f.LargeResults, At(16, 143, 824 + dx, 407 + dy)},
        {"OpenFolderButton", f.OpenFolderButton, At(16, 567 + dy, 235, 35)},
        {"ScanButton", f.ScanButton, At(16, 385, 160, 38)},
        {"AdminButton", f.AdminButton, At(630, 348, 210, 30)},
        {"FindStatus", f.FindStatus, At(16, 103, 820, 34)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameRect(FormHarness::Rect(c.control), c.expected)) << c.name;
    // The window does not shrink below its minimum size.
    SetWindowPos(f.Handle(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(f.Handle(), &window);
    EXPECT_GE(window.right - window.left, 896);
    EXPECT_GE(window.bottom - window.top, 785);
}

TEST(MainFormDpi, At144DpiEveryPositionSizeAndFontScalesByOneAndAHalf) {
    FormHarness h;
    TForm1& f = h.Form();
    auto scaled = [](int v) { return MulDiv(v, 144, 96); };
    // The suggested rectangle of a move to a 144-DPI monitor: the client area scaled by 1.5.
    RECT suggested{0, 0, 1320, scaled(745)};
    AdjustWindowRectExForDpi(&suggested, GetWindowLongW(f.Handle(), GWL_STYLE), FALSE,
                             GetWindowLongW(f.Handle(), GWL_EXSTYLE), 144);
    OffsetRect(&suggested, -suggested.left, -suggested.top);
    SendMessageW(f.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    h.Pump();
    // Unanchored edges: exactly 1.5 times; an anchored edge moves, and a control tied to both edges grows, by
    // exactly what its parent has beyond its design size at 144 DPI (the screen may not hold the whole window).
    auto growth = [&f](const ui::Control& c) {
        HWND parent = GetParent(c.Handle());
        SIZE design = parent == f.Handle()              ? f.DesignClientPixels()
                      : parent == f.CleanerTab.Handle() ? f.CleanerTab.DesignClientPixels()
                                                        : f.FinderTab.DesignClientPixels();
        SIZE now = ClientSize(parent);
        return SIZE{now.cx - design.cx, now.cy - design.cy};
    };
    for (const Placed& p : FixedSizeControls(f)) {
        const RECT r = FormHarness::Rect(p.control);
        const unsigned anchors = p.control.Anchors();
        const SIZE grown = growth(p.control);
        const bool right = anchors & ui::kAnchorRight, bottom = anchors & ui::kAnchorBottom;
        const bool both = right && (anchors & ui::kAnchorLeft), tall = bottom && (anchors & ui::kAnchorTop);
        RECT expected =
            At(scaled(p.at.left), scaled(p.at.top), scaled(p.at.right - p.at.left), scaled(p.at.bottom - p.at.top));
        if (both)
            expected.right += grown.cx;
        else if (right)
            OffsetRect(&expected, grown.cx, 0);
        if (tall)
            expected.bottom += grown.cy;
        else if (bottom)
            OffsetRect(&expected, 0, grown.cy);
        EXPECT_TRUE(SameRect(r, expected)) << p.name;
    }
    EXPECT_TRUE(SameRect(FormHarness::Rect(f.ScanButton), At(24, scaled(385), 240, 57)));
    EXPECT_EQ(FontOf(f.ScanButton).lfHeight, -20);
    EXPECT_EQ(FontOf(f.TitleLabel).lfHeight, -48);
    EXPECT_EQ(FormHarness::Rect(f.TitleLabel).left, 36);
    EXPECT_EQ(FormHarness::Rect(f.StatusLabel).top, scaled(307));
    EXPECT_EQ(f.Results.ColumnWidth(0), 480);
    EXPECT_EQ(f.LargeResults.ColumnWidth(2), 705);
    // The minimum size scales too, but never beyond the work area of the monitor.
    MINMAXINFO limits{};
    SendMessageW(f.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    EXPECT_EQ(limits.ptMinTrackSize.x, std::min<LONG>(1344, monitor.rcWork.right - monitor.rcWork.left));
    EXPECT_EQ(limits.ptMinTrackSize.y, std::min<LONG>(scaled(785), monitor.rcWork.bottom - monitor.rcWork.top));
}

// ---- the real program, seen from another process ----

namespace {

// The program started as a second process; ended if still running, and its handles closed, on every way
// out of the test.
class StartedProgram {
public:
    explicit StartedProgram(const wchar_t* path) {
        std::wstring command = L"\"" + std::wstring(path) + L"\"";
        STARTUPINFOW startup{sizeof startup};
        if (!CreateProcessW(path, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_)) {
            error_ = GetLastError();
            info_ = {};
        }
    }
    ~StartedProgram() {
        if (!info_.hProcess) return;
        if (WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(info_.hProcess, 1);
            WaitForSingleObject(info_.hProcess, 5000);
        }
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return info_.hProcess != nullptr; }
    DWORD StartError() const { return error_; }
    HANDLE Process() const { return info_.hProcess; }
    DWORD Id() const { return info_.dwProcessId; }

private:
    PROCESS_INFORMATION info_{};
    DWORD error_ = 0;
};

std::vector<std::pair<std::wstring, std::wstring>> ChildCaptions(HWND window) {
    std::vector<std::pair<std::wstring, std::wstring>> children;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) {
            wchar_t text[256] = {};
            GetWindowTextW(child, text, 256);
            reinterpret_cast<std::vector<std::pair<std::wstring, std::wstring>>*>(data)->emplace_back(ClassOf(child),
                                                                                                      text);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

} // namespace

TEST(EndToEnd, ProgramShowsItsWindowToAnotherProcessAndClosesOnRequest) {
    // The build copies Ordaxo.exe onto the test prefix's drive Y:.
    StartedProgram program(L"Y:\\Ordaxo.exe");
    ASSERT_TRUE(program.Started()) << program.StartError();
    HWND window = nullptr;
    for (int i = 0; i < 400 && !window; ++i) {
        if (WaitForSingleObject(program.Process(), 50) == WAIT_OBJECT_0) break;
        window = FindProcessWindow(program.Id(), nullptr, L"Ordaxo 0.4 BETA", true);
    }
    ASSERT_NE(window, nullptr) << "no window with the program's caption";
    // Give the window a moment to finish its start-up before reading it.
    Sleep(200);
    auto children = ChildCaptions(window);
    auto has = [&](const wchar_t* className, const std::wstring& caption) {
        for (const auto& [cls, text] : children)
            if (lstrcmpiW(cls.c_str(), className) == 0 && text == caption) return true;
        return false;
    };
    for (const wchar_t* button :
         {L"Analysieren", L"Abbrechen", L"Details ein / aus", L"Rechtliches", L"Bereinigen", L"Alle auswählen",
          L"Auswahl aufheben", L"Als Administrator starten", L"Dateien suchen", L"Speicherort im Explorer öffnen"})
        EXPECT_TRUE(has(L"Button", button)) << std::wstring(button).c_str();
    for (const wchar_t* label :
         {L"ORDAXO", L"Bereit zur Analyse.", L"Ausgewählt: 0 B", L"Laufwerk", L"Mindestgröße", L"Bereit."})
        EXPECT_TRUE(has(L"Static", label));
    bool driveSummary = false;
    for (const auto& [cls, text] : children)
        driveSummary |= text.starts_with(L"Systemlaufwerk ") || text == L"Laufwerksinformationen nicht verfügbar.";
    EXPECT_TRUE(driveSummary);
    EXPECT_TRUE(has(L"SysTabControl32", L""));
    // A list view does not show its window text: it is the name screen readers give it.
    EXPECT_TRUE(has(L"SysListView32", L"Kategorien"));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(program.Process(), 20000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(program.Process(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
}
