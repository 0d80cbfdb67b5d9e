// The windows of what an analysis captured and what it skipped, opened from a category row's context menu.
#include "FormHarness.h"

#include "app/EntryListWindow.h"
#include "fs/FormatSize.h"
#include "support/Hooks.h"
#include "support/Profile.h"
#include "win/Dialogs.h"
#include "win/Files.h"
#include "win/Shell.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::wstring>>;

constexpr int kUserTemp = 0;
constexpr int kWindowsTemp = 1;
constexpr int kRecycleBin = 2;

const std::wstring kShowCaptured = L"Erfasste Dateien anzeigen …";
const std::wstring kShowSkipped = L"Übersprungene Einträge anzeigen …";

// What the test saw of one shown window.
struct Seen {
    std::wstring caption;
    std::vector<std::wstring> columns;
    Rows rows;
    HWND owner = nullptr;
    bool ownerEnabled = true;
    bool resizable = false;
    bool virtualRows = false;
};

// A profile with three captured files in the user's temp folder and a read-only file (a skip) in Windows'
// temp folder, analysed once; every menu is recorded and answered with the item the test names.
class EntryListWindows : public ::testing::Test {
protected:
    EntryListWindows() {
        profile.tree.File(L"Local\\Temp\\b.tmp", 3000);
        profile.tree.File(L"Local\\Temp\\sub\\a.tmp", 1000);
        profile.tree.File(L"Local\\Temp\\c.tmp", 2000);
        readOnly = profile.tree.File(L"Windows\\Temp\\locked.tmp", 10, FILE_ATTRIBUTE_READONLY);
        overrides.Install<win::hook::QueryRecycleBin>([](SHQUERYRBINFO& info) -> std::optional<HRESULT> {
            info.i64Size = 512;
            info.i64NumItems = 2;
            return S_OK;
        });
        harness = std::make_unique<FormHarness>();
    }
    ~EntryListWindows() override {
        harness.reset();
        fixture::SetAttributes(readOnly, FILE_ATTRIBUTE_NORMAL);
    }

    TForm1& Form() { return harness->Form(); }
    void Scan() { ASSERT_TRUE(FormHarness::Click(Form().ScanButton)); }

    // The menu of a category row from the keyboard (Shift+F10 / Menu key on the selected row); picks the item.
    void MenuOnRow(int row, const std::wstring& pick) {
        win::ScopedHook<win::hook::PopupMenu> hook = harness->PickFromMenu(pick, menus, &pickable);
        FormHarness::Select(Form().Results, row);
        SendMessageW(Form().Results.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Form().Results.Handle()),
                     MAKELPARAM(-1, -1));
    }
    // While the window is shown: reads it, runs the test's steps, then presses Esc (posted, so that the
    // window's own loop sees the key as it would see the user's).
    void WhileShown(const std::function<void(app::EntryListWindow&)>& steps = {}) {
        overrides.Install<app::EntryListWindow::WhileShown>([this, steps](app::EntryListWindow& window) {
            Seen s;
            s.caption = window.Caption();
            for (int i = 0; i < window.Entries.ColumnCount(); ++i)
                s.columns.push_back(window.Entries.ColumnCaption(i));
            s.rows = FormHarness::Rows(window.Entries);
            s.owner = GetWindow(window.Handle(), GW_OWNER);
            s.ownerEnabled = IsWindowEnabled(Form().Handle()) != FALSE;
            s.resizable = (GetWindowLongW(window.Handle(), GWL_STYLE) & WS_THICKFRAME) != 0;
            s.virtualRows = (GetWindowLongW(window.Entries.Handle(), GWL_STYLE) & LVS_OWNERDATA) != 0;
            seen.push_back(s);
            if (steps) steps(window);
            PostMessageW(window.Entries.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
        });
    }

    fixture::Profile profile;
    std::wstring readOnly;
    fixture::Hooks overrides;
    std::unique_ptr<FormHarness> harness;
    std::vector<std::vector<std::wstring>> menus;
    std::vector<std::vector<bool>> pickable; // per menu, per item: not greyed
    std::vector<Seen> seen;
};

} // namespace

TEST_F(EntryListWindows, CapturedFilesWindowListsTheCategorysFilesAndClosesWithEsc) {
    Scan();
    WhileShown();
    MenuOnRow(kUserTemp, kShowCaptured);
    ASSERT_EQ(menus, (std::vector<std::vector<std::wstring>>{{kShowCaptured, kShowSkipped}}));
    ASSERT_EQ(seen.size(), 1u);
    const Seen& s = seen[0];
    // The list equals the category's Files, in the order the scan met them.
    const records::CleanupCategory& category = Peer::Categories(Form())[kUserTemp];
    Rows expected;
    for (const records::ScannedFile& file : category.Files)
        expected.push_back({file.Path, fs::FormatSize(records::LogicalSize(file.Info))});
    EXPECT_EQ(s.rows, expected);
    EXPECT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.caption, L"Erfasste Dateien: Benutzer: temporäre Dateien – 3 Dateien, 5,86 KB");
    EXPECT_EQ(s.columns, (std::vector<std::wstring>{L"Pfad", L"Größe"}));
    EXPECT_EQ(s.owner, Form().Handle());
    EXPECT_FALSE(s.ownerEnabled); // modal
    EXPECT_TRUE(s.resizable);
    EXPECT_TRUE(s.virtualRows);
    // Esc closed it; the main window is usable again.
    EXPECT_TRUE(IsWindowEnabled(Form().Handle()));
    EXPECT_TRUE(harness->Boxes().empty());
}

TEST_F(EntryListWindows, WindowSortsByItsHeadersWithTheArrowAndGrowsWithItsFrame) {
    Scan();
    std::vector<std::vector<std::wstring>> pathsAfterClicks;
    std::vector<std::wstring> arrows;
    RECT before{}, after{};
    WhileShown([&](app::EntryListWindow& window) {
        auto paths = [&] {
            std::vector<std::wstring> p;
            for (int i = 0; i < window.Entries.Count(); ++i)
                p.push_back(window.Entries.Cell(i, 0));
            return p;
        };
        arrows.push_back(FormHarness::SortArrow(window.Entries));
        FormHarness::ClickHeader(window.Entries, 1); // size: largest first
        pathsAfterClicks.push_back(paths());
        arrows.push_back(FormHarness::SortArrow(window.Entries));
        FormHarness::ClickHeader(window.Entries, 1);
        pathsAfterClicks.push_back(paths());
        arrows.push_back(FormHarness::SortArrow(window.Entries));
        FormHarness::ClickHeader(window.Entries, 0); // path: A to Z
        pathsAfterClicks.push_back(paths());
        arrows.push_back(FormHarness::SortArrow(window.Entries));
        // Resizable: the list follows the window's frame.
        before = window.Entries.CurrentRect();
        RECT frame{};
        GetWindowRect(window.Handle(), &frame);
        SetWindowPos(window.Handle(), nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 50,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        after = window.Entries.CurrentRect();
    });
    MenuOnRow(kUserTemp, kShowCaptured);
    const std::wstring temp = profile.Local(L"Temp");
    const std::wstring a = temp + L"\\sub\\a.tmp", b = temp + L"\\b.tmp", c = temp + L"\\c.tmp";
    EXPECT_EQ(pathsAfterClicks, (std::vector<std::vector<std::wstring>>{{b, c, a}, {a, c, b}, {b, c, a}}));
    EXPECT_EQ(arrows, (std::vector<std::wstring>{L"none", L"1 down", L"1 up", L"0 up"}));
    EXPECT_EQ(after.right - after.left, before.right - before.left + 100);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 50);
}

TEST_F(EntryListWindows, NoMenuBeforeARowIsAnalysedNorWhileAnOperationRuns) {
    WhileShown();
    MenuOnRow(kUserTemp, kShowCaptured); // nothing analysed yet
    Scan();
    {
        ForcedBusy busy(Form());
        MenuOnRow(kUserTemp, kShowCaptured);
        Form().ShowCapturedFiles(kUserTemp);
        Form().ShowSkippedEntries(kUserTemp);
    }
    EXPECT_TRUE(menus.empty());
    EXPECT_TRUE(seen.empty());
}

TEST_F(EntryListWindows, RecycleBinOffersNoCapturedFiles) {
    Scan();
    WhileShown();
    MenuOnRow(kRecycleBin, kShowCaptured);
    EXPECT_EQ(menus, (std::vector<std::vector<std::wstring>>{{kShowSkipped}}));
    EXPECT_TRUE(seen.empty());
    Form().ShowCapturedFiles(kRecycleBin);
    EXPECT_TRUE(seen.empty());
}

TEST_F(EntryListWindows, AnEntryThatWouldShowAnEmptyListIsGreyedAndOpensNothing) {
    Scan();
    WhileShown();
    // The user's temp folder skipped nothing, Windows' temp folder captured nothing (its one file is read-only),
    // the recycle bin skipped nothing; each menu is answered with its greyed item.
    MenuOnRow(kUserTemp, kShowSkipped);
    MenuOnRow(kWindowsTemp, kShowCaptured);
    MenuOnRow(kRecycleBin, kShowSkipped);
    EXPECT_EQ(menus, (std::vector<std::vector<std::wstring>>{
                         {kShowCaptured, kShowSkipped}, {kShowCaptured, kShowSkipped}, {kShowSkipped}}));
    EXPECT_EQ(pickable, (std::vector<std::vector<bool>>{{true, false}, {false, true}, {false}}));
    EXPECT_TRUE(seen.empty());
    // Nor do the handlers behind them open an empty window.
    Form().ShowSkippedEntries(kUserTemp);
    Form().ShowCapturedFiles(kWindowsTemp);
    Form().ShowSkippedEntries(kRecycleBin);
    EXPECT_TRUE(seen.empty());
    // The entries with something to show open their windows.
    MenuOnRow(kUserTemp, kShowCaptured);
    MenuOnRow(kWindowsTemp, kShowSkipped);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].rows.size(), 3u);
    EXPECT_EQ(seen[1].rows.size(), 1u);
}

TEST_F(EntryListWindows, OpeningTheWindowTouchesNoFile) {
    Scan();
    int opened = 0;
    overrides.Install<win::hook::CreateFile>(
        [&](const std::wstring&, DWORD, DWORD, DWORD, DWORD) -> std::optional<DWORD> {
            ++opened;
            return std::nullopt;
        });
    overrides.Install<win::hook::FindFirst>([&](const std::wstring&) -> std::optional<DWORD> {
        ++opened;
        return std::nullopt;
    });
    WhileShown([&](app::EntryListWindow& window) { FormHarness::ClickHeader(window.Entries, 0); });
    MenuOnRow(kUserTemp, kShowCaptured);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(opened, 0);
}

TEST_F(EntryListWindows, SkippedEntriesWindowNamesEachSkipWithItsReason) {
    const std::wstring link = profile.tree.Symlink(profile.tree.Path(L"Local\\Temp\\b.tmp"), L"Local\\Temp\\link.tmp");
    Scan();
    WhileShown();
    MenuOnRow(kWindowsTemp, kShowSkipped);
    MenuOnRow(kUserTemp, kShowSkipped);
    ASSERT_EQ(seen.size(), 2u);
    // The read-only file of Windows' temp folder, with its size and its reason.
    EXPECT_EQ(seen[0].caption, L"Übersprungene Einträge: Windows: temporäre Dateien – 1 Eintrag, 10 B");
    EXPECT_EQ(seen[0].columns, (std::vector<std::wstring>{L"Pfad", L"Größe", L"Grund"}));
    EXPECT_EQ(seen[0].rows, (Rows{{readOnly, L"10 B", L"schreibgeschützt"}}));
    // The link in the user's temp folder is a skip, never a captured file; every row is one of the records.
    const records::CleanupCategory& category = Peer::Categories(Form())[kUserTemp];
    Rows expected;
    for (const records::SkippedEntry& entry : category.Skipped)
        expected.push_back(
            {entry.Path, entry.Size ? fs::FormatSize(*entry.Size) : L"", records::SkipReasonText(entry)});
    EXPECT_EQ(seen[1].rows, expected);
    ASSERT_EQ(seen[1].rows.size(), 1u);
    EXPECT_EQ(seen[1].rows[0][0], link);
    EXPECT_EQ(seen[1].rows[0][2], L"Verknüpfung");
    EXPECT_EQ(category.SkippedCount, 1u);
    for (const records::ScannedFile& file : category.Files)
        EXPECT_NE(file.Path, link);
}
