#include "FormHarness.h"

#include "core/Exception.h"
#include "fs/FormatSize.h"
#include "support/Hooks.h"
#include "support/Profile.h"
#include "win/Environment.h"
#include "win/Files.h"
#include "win/Shell.h"

#include <gtest/gtest.h>

#include <stdexcept>

using fs::FormatSize;
using records::CleanupCategory;

namespace {

using core::Exception;

using Cells = std::vector<std::wstring>;

const Cells kFreshCells = {L"--", L"--", L"Bereit"};

Cells Columns(const ui::ListView& list, int row) {
    Cells cells = FormHarness::Row(list, row);
    cells.erase(cells.begin()); // the caption
    return cells;
}

// A fixture profile with files in the user's temp folder and the Chrome cache, a read-only file in the
// Windows temp folder, and a recycle bin that reports a fixed content through the operations layer.
// Everything the window should see is in place before the window is built.
class AnalysisWindow : public ::testing::Test {
protected:
    AnalysisWindow() {
        profile.tree.File(L"Local\\Temp\\a.tmp", 1000);
        profile.tree.File(L"Local\\Temp\\b.tmp", 0);
        readOnly = profile.tree.File(L"Windows\\Temp\\locked.tmp", 10, FILE_ATTRIBUTE_READONLY);
        profile.tree.File(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\data_1", 2048);
        profile.tree.File(L"Local\\Microsoft\\Windows\\Explorer\\thumbcache_32.db", 4096);
        overrides.Install<win::hook::QueryRecycleBin>([this](SHQUERYRBINFO& info) -> std::optional<HRESULT> {
            if (duringRecycleBin) duringRecycleBin();
            info.i64Size = 512;
            info.i64NumItems = 2;
            return S_OK;
        });
        harness = std::make_unique<FormHarness>();
    }
    ~AnalysisWindow() override {
        harness.reset();
        fixture::SetAttributes(readOnly, FILE_ATTRIBUTE_NORMAL);
    }

    TForm1& Form() { return harness->Form(); }
    void Scan() { ASSERT_TRUE(FormHarness::Click(Form().ScanButton)); }
    // Posted, so that it arrives at the run's next message dispatch, as a user's click would.
    void PostCancelClick() { ::PostMessageW(Form().CancelButton.Handle(), BM_CLICK, 0, 0); }

    fixture::Profile profile;
    std::wstring readOnly;
    fixture::Hooks overrides;
    std::function<void()> duringRecycleBin;
    std::unique_ptr<FormHarness> harness;
};

struct ControlState {
    const char* name;
    ui::Control* control;
    bool enabled;
};

void ExpectEnabled(const std::vector<ControlState>& states) {
    for (const ControlState& s : states)
        EXPECT_EQ(FormHarness::Enabled(*s.control), s.enabled) << s.name;
}

// The cleanup tab after a run: the selection buttons are free only after a complete analysis, and nothing
// is ticked yet, so there is nothing to clean.
void ExpectIdleAfterRun(TForm1& f, bool complete) {
    EXPECT_FALSE(Peer::Busy(f));
    EXPECT_EQ(Peer::AnalysisComplete(f), complete);
    ExpectEnabled({{"ScanButton", &f.ScanButton, true},
                   {"CancelButton", &f.CancelButton, false},
                   {"DetailsButton", &f.DetailsButton, true},
                   {"Results", &f.Results, true},
                   {"CleanButton", &f.CleanButton, false},
                   {"AllButton", &f.AllButton, complete},
                   {"NoneButton", &f.NoneButton, complete},
                   {"AdminButton", &f.AdminButton, true}});
}

TEST_F(AnalysisWindow, StartUpShowsTheCatalogueRowsUntickedAndReady) {
    TForm1& f = Form();
    const auto& categories = Peer::Categories(f);
    ASSERT_EQ(f.Results.Count(), static_cast<int>(categories.size()));
    ASSERT_EQ(categories.size(), 11u);
    for (int row = 0; row < f.Results.Count(); ++row) {
        EXPECT_EQ(f.Results.Cell(row, 0), categories[row].Name) << row;
        EXPECT_EQ(Columns(f.Results, row), kFreshCells) << row;
        EXPECT_FALSE(f.Results.Checked(row)) << row;
    }
    EXPECT_EQ(f.Results.Cell(2, 0), L"Papierkorb");
    EXPECT_EQ(f.Results.Cell(6, 0), L"Chrome: Cache (Default)");
}

TEST_F(AnalysisWindow, CompleteAnalysisFillsRowsDetailsAndStatusAndFreesTheSelection) {
    TForm1& f = Form();
    Scan();
    const std::vector<Cells> expected = {
        {L"1000 B", L"2", L"Analysiert"},   {L"0 B", L"0", L"Teilweise / nicht erreichbar"},
        {L"512 B", L"2", L"Analysiert"},    {L"0 B", L"0", L"Nicht vorhanden"},
        {L"0 B", L"0", L"Nicht vorhanden"}, {L"0 B", L"0", L"Nicht vorhanden"},
        {L"2,00 KB", L"1", L"Analysiert"},  {L"0 B", L"0", L"Nicht vorhanden"},
        {L"0 B", L"0", L"Nicht vorhanden"}, {L"0 B", L"0", L"Nicht vorhanden"},
        {L"4,00 KB", L"1", L"Analysiert"},
    };
    ASSERT_EQ(f.Results.Count(), 11);
    for (int row = 0; row < 11; ++row)
        EXPECT_EQ(Columns(f.Results, row), expected[row]) << row;

    const std::vector<std::wstring> lines = f.DetailsMemo.Lines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], L"Benutzer: temporäre Dateien: 1000 B / 2 Einträge");
    EXPECT_EQ(lines[1], L"  " + profile.local + L"\\Temp");
    EXPECT_EQ(lines[2], L"Windows: temporäre Dateien: 0 B / 0 Einträge");
    EXPECT_EQ(lines[3], L"  " + profile.windows + L"\\Temp");
    EXPECT_EQ(lines[4], L"  Nicht vollständig lesbar; übersprungen: 1");
    EXPECT_EQ(lines[5], L"Papierkorb: 512 B / 2 Einträge");
    EXPECT_EQ(lines[6], L"  Papierkorb aller Laufwerke");
    EXPECT_EQ(lines.size(), 23u);

    EXPECT_EQ(f.StatusLabel.Caption(), L"Analyse beendet. Erfasst: 7,48 KB (teilweise)");
    EXPECT_EQ(f.SelectionLabel.Caption(), L"Ausgewählt: 0 B");
    EXPECT_EQ(f.Progress.Max(), 11);
    EXPECT_EQ(f.Progress.Position(), 11);
    ExpectIdleAfterRun(f, true);
}

TEST_F(AnalysisWindow, WhileRunningTheControlsAreLockedAndASecondScanChangesNothing) {
    TForm1& f = Form();
    bool checked = false;
    duringRecycleBin = [&] {
        checked = true;
        EXPECT_TRUE(Peer::Busy(f));
        EXPECT_FALSE(Peer::AnalysisComplete(f));
        ExpectEnabled({{"ScanButton", &f.ScanButton, false},
                       {"CancelButton", &f.CancelButton, true},
                       {"DetailsButton", &f.DetailsButton, false},
                       {"Results", &f.Results, false},
                       {"CleanButton", &f.CleanButton, false},
                       {"AllButton", &f.AllButton, false},
                       {"NoneButton", &f.NoneButton, false},
                       {"AdminButton", &f.AdminButton, false}});
        EXPECT_EQ(f.StatusLabel.Caption(), L"Analysiere: Papierkorb");
        EXPECT_EQ(f.Progress.Position(), 2);
        const size_t lines = f.DetailsMemo.Lines().size();
        f.ScanClick();
        EXPECT_EQ(f.StatusLabel.Caption(), L"Analysiere: Papierkorb");
        EXPECT_EQ(f.DetailsMemo.Lines().size(), lines);
        EXPECT_EQ(Columns(f.Results, 0)[2], L"Analysiert");
    };
    Scan();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(Peer::AnalysisComplete(f));
}

TEST_F(AnalysisWindow, CancelSeenBeforeTheFourthCategoryLeavesTheRestReady) {
    TForm1& f = Form();
    duringRecycleBin = [&] { PostCancelClick(); };
    Scan();
    EXPECT_EQ(Columns(f.Results, 0), (Cells{L"1000 B", L"2", L"Analysiert"}));
    EXPECT_EQ(Columns(f.Results, 2), (Cells{L"512 B", L"2", L"Analysiert"}));
    for (int row = 3; row < f.Results.Count(); ++row)
        EXPECT_EQ(Columns(f.Results, row), kFreshCells) << row;
    EXPECT_EQ(f.StatusLabel.Caption(), L"Abgebrochen. Erfasst: 1,48 KB (teilweise)");
    EXPECT_EQ(f.Progress.Position(), 3);
    ExpectIdleAfterRun(f, false);

    // Nothing counts until a complete analysis: a tick adds nothing, "Alle auswählen" does nothing,
    // "Auswahl aufheben" still unticks.
    FormHarness::Tick(f.Results, 0, true);
    EXPECT_EQ(f.SelectionLabel.Caption(), L"Ausgewählt: 0 B");
    EXPECT_FALSE(FormHarness::Enabled(f.CleanButton));
    f.AllButtonClick();
    EXPECT_FALSE(f.Results.Checked(1));
    f.NoneButtonClick();
    EXPECT_FALSE(f.Results.Checked(0));
}

TEST_F(AnalysisWindow, CloseAttemptDuringTheRunCancelsItAndKeepsTheWindowOpen) {
    TForm1& f = Form();
    duringRecycleBin = [&] { ::PostMessageW(f.Handle(), WM_CLOSE, 0, 0); };
    Scan();
    EXPECT_FALSE(harness->Closed());
    EXPECT_TRUE(f.StatusLabel.Caption().starts_with(L"Abgebrochen. "));
    EXPECT_EQ(Columns(f.Results, 3), kFreshCells);
}

TEST_F(AnalysisWindow, CancelDuringAScanShowsThatCategoryAsCancelled) {
    profile.tree.Files(L"Local\\Temp\\many", 140, 1);
    TForm1& f = Form();
    // The first listing of the many-files folder: its 128th entry brings the next dispatch.
    overrides.Install<win::hook::ListingStarted>([&](const std::wstring& pattern, HANDLE) {
        if (pattern.ends_with(L"\\many\\*")) PostCancelClick();
    });
    Scan();
    const Cells first = Columns(f.Results, 0);
    EXPECT_EQ(first[2], L"Abgebrochen");
    const CleanupCategory& temp = Peer::Categories(f)[0];
    EXPECT_LT(temp.FileCount, 142u);
    EXPECT_EQ(first[1], std::to_wstring(temp.FileCount));
    EXPECT_EQ(Columns(f.Results, 1), kFreshCells);
    EXPECT_EQ(f.StatusLabel.Caption(), L"Abgebrochen. Erfasst: " + FormatSize(temp.TotalBytes));
}

struct ErrorCase {
    const char* label;
    std::function<void()> raise;
    std::wstring status;
};

TEST_F(AnalysisWindow, ErrorEndsTheRunWithItsMessageAndRestoresTheWindow) {
    const ErrorCase cases[] = {
        {"program error", [] { throw Exception(L"Zu wenig Arbeitsspeicher."); },
         L"Analysefehler: Zu wenig Arbeitsspeicher."},
        {"other error", [] { throw std::runtime_error("boom"); }, L"Unbekannter Analysefehler."},
    };
    TForm1& f = Form();
    for (const ErrorCase& c : cases) {
        duringRecycleBin = c.raise;
        Scan();
        EXPECT_EQ(f.StatusLabel.Caption(), c.status) << c.label;
        EXPECT_EQ(Columns(f.Results, 0)[2], L"Analysiert") << c.label;
        EXPECT_EQ(Columns(f.Results, 2), kFreshCells) << c.label;
        SCOPED_TRACE(c.label);
        ExpectIdleAfterRun(f, false);
    }
}

TEST_F(AnalysisWindow, TickedRowsWithFilesMakeTheSelection) {
    TForm1& f = Form();
    f.AllButtonClick();
    EXPECT_FALSE(f.Results.Checked(0)) << "no complete analysis yet";
    Scan();

    FormHarness::Tick(f.Results, 3, true); // a missing category: nothing to clean
    EXPECT_EQ(f.SelectionLabel.Caption(), L"Ausgewählt: 0 B");
    EXPECT_FALSE(FormHarness::Enabled(f.CleanButton));
    FormHarness::Tick(f.Results, 6, true);
    EXPECT_EQ(f.SelectionLabel.Caption(), L"Ausgewählt: 2,00 KB");
    EXPECT_TRUE(FormHarness::Enabled(f.CleanButton));
    FormHarness::Tick(f.Results, 6, false);
    EXPECT_FALSE(FormHarness::Enabled(f.CleanButton));

    ASSERT_TRUE(FormHarness::Click(f.AllButton));
    for (int row = 0; row < f.Results.Count(); ++row)
        EXPECT_TRUE(f.Results.Checked(row)) << row;
    EXPECT_EQ(f.SelectionLabel.Caption(), L"Ausgewählt: " + FormatSize(1000 + 512 + 2048 + 4096));
    EXPECT_TRUE(FormHarness::Enabled(f.CleanButton));

    ASSERT_TRUE(FormHarness::Click(f.NoneButton));
    for (int row = 0; row < f.Results.Count(); ++row)
        EXPECT_FALSE(f.Results.Checked(row)) << row;
    EXPECT_EQ(f.SelectionLabel.Caption(), L"Ausgewählt: 0 B");
    EXPECT_FALSE(FormHarness::Enabled(f.CleanButton));

    FormHarness::Tick(f.Results, 0, true);
    Scan();
    EXPECT_FALSE(f.Results.Checked(0)) << "every analysis rebuilds the rows unticked";
    EXPECT_FALSE(FormHarness::Enabled(f.CleanButton));
}

// The Windows temporary folder is the user's (as for a service): its files are offered once, in the first row.
TEST_F(AnalysisWindow, FolderOfTwoRowsIsAnalysedAndOfferedOnce) {
    TForm1& f = Form();
    overrides.Install<win::hook::WindowsDirectory>(
        [local = profile.local]() -> std::optional<std::wstring> { return local; });
    Scan();
    EXPECT_EQ(Columns(f.Results, 0), (Cells{L"1000 B", L"2", L"Analysiert"}));
    EXPECT_EQ(Columns(f.Results, 1), (Cells{L"0 B", L"0", L"Teilweise / nicht erreichbar"}));
    EXPECT_EQ(f.DetailsMemo.Lines()[4], L"  Nicht vollständig lesbar; übersprungen: 2");
    EXPECT_EQ(f.StatusLabel.Caption(), L"Analyse beendet. Erfasst: 7,48 KB (teilweise)");
    ASSERT_TRUE(FormHarness::Click(f.AllButton));
    EXPECT_EQ(f.SelectionLabel.Caption(), L"Ausgewählt: " + FormatSize(1000 + 512 + 2048 + 4096));
}

TEST_F(AnalysisWindow, NoSelectionChangeWhileBusy) {
    TForm1& f = Form();
    Scan();
    FormHarness::Tick(f.Results, 0, true);
    ForcedBusy busy(f);
    f.NoneButtonClick();
    EXPECT_TRUE(f.Results.Checked(0));
    Peer::UpdateSelectionSummary(f);
    EXPECT_EQ(f.SelectionLabel.Caption(), L"Ausgewählt: 0 B");
    EXPECT_FALSE(FormHarness::Enabled(f.AdminButton));
}

TEST_F(AnalysisWindow, ErrorInTheFinalStatusStepIsReportedAndTheWindowCanCloseAfterwards) {
    TForm1& f = Form();
    const win::ScopedHook<Peer::BeforeSummary> failing([] { throw Exception(L"Kein Speicher."); });
    Scan();
    EXPECT_EQ(f.StatusLabel.Caption(), L"Analysefehler: Kein Speicher.");
    ExpectIdleAfterRun(f, false);
    EXPECT_TRUE(harness->Boxes().empty());
    harness->TryClose();
    EXPECT_TRUE(harness->Closed());
}

} // namespace

TEST_F(AnalysisWindow, TabSwitchDuringTheRunIsRefusedAndTheRunGoesOn) {
    TForm1& f = Form();
    int pageDuring = -1;
    duringRecycleBin = [&] {
        harness->ClickTab(1);
        pageDuring = f.Pages.ActivePageIndex();
    };
    Scan();
    EXPECT_EQ(pageDuring, 0);
    EXPECT_EQ(f.Pages.ActivePageIndex(), 0);
    EXPECT_TRUE(Peer::AnalysisComplete(f));
    EXPECT_EQ(Columns(f.Results, 0)[1], L"2");
    harness->ClickTab(1);
    EXPECT_EQ(f.Pages.ActivePageIndex(), 1);
}
