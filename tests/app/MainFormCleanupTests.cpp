#include "FormHarness.h"

#include "core/Exception.h"
#include "support/Hooks.h"
#include "support/Profile.h"
#include "win/Drives.h"
#include "win/Shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using records::CleanupCategory;
using records::ScannedFile;

namespace {

const wchar_t kClosingParagraph[] =
    L"\nNur geprüfte Dateien werden gelöscht. Papierkorb: alle Laufwerke, auch seit der Analyse hinzugekommene "
    L"Einträge. Browser und andere Programme vorher schließen. Die Löschung ist nicht rückgängig zu machen.";

std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// A fixture profile whose user temp folder holds two files, a Windows temp folder with one, a Chrome
// cache, and a recycle bin answered through the operations layer (the real one is never emptied here).
class CleanupWindow : public ::testing::Test {
protected:
    CleanupWindow() {
        userTemp = {profile.tree.File(L"Local\\Temp\\a.tmp", 1000), profile.tree.File(L"Local\\Temp\\b.tmp", 24)};
        windowsTemp = profile.tree.FileWithBytes(L"Windows\\Temp\\w.tmp", "windows temp");
        chrome = profile.tree.FileWithBytes(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\data_1", "cache");
        overrides.Install<win::hook::QueryRecycleBin>([](SHQUERYRBINFO& info) -> std::optional<HRESULT> {
            info.i64Size = 512;
            info.i64NumItems = 2;
            return S_OK;
        });
        overrides.Install<win::hook::EmptyRecycleBin>([this](HWND owner, DWORD flags) -> std::optional<HRESULT> {
            emptyCalls.push_back({owner, flags});
            if (duringRecycleBin) duringRecycleBin();
            return emptyResult;
        });
        overrides.Install<win::hook::GetDiskFreeSpace>(
            [this](const std::wstring&, win::DiskSpace&) -> std::optional<bool> {
                ++diskQueries;
                return std::nullopt;
            });
        harness = std::make_unique<FormHarness>();
    }

    TForm1& Form() { return harness->Form(); }
    std::wstring LogPath() const { return profile.local + L"\\Ordaxo\\Bereinigung.log"; }
    void AnalyseAndTick(std::initializer_list<int> rows) {
        ASSERT_TRUE(FormHarness::Click(Form().ScanButton));
        ASSERT_TRUE(Peer::AnalysisComplete(Form()));
        for (int row : rows)
            FormHarness::Tick(Form().Results, row, true);
    }
    // Clicks "Bereinigen"; the confirmation gets Yes, the summary OK.
    void CleanConfirmed() {
        harness->AnswerNext(IDYES);
        harness->AnswerNext(IDOK);
        ASSERT_TRUE(FormHarness::Click(Form().CleanButton));
    }
    std::wstring Summary() const { return harness->Boxes().size() >= 2 ? harness->Boxes()[1].text : std::wstring(); }

    fixture::Profile profile;
    std::vector<std::wstring> userTemp;
    std::wstring windowsTemp, chrome;
    fixture::Hooks overrides;
    std::vector<std::pair<HWND, DWORD>> emptyCalls;
    HRESULT emptyResult = S_OK;
    std::function<void()> duringRecycleBin;
    int diskQueries = 0;
    std::unique_ptr<FormHarness> harness;
};

TEST_F(CleanupWindow, ConfirmationListsTheTickedRowsWithEntriesAndNoChangesNothing) {
    AnalyseAndTick({0, 2, 3}); // row 3 has no entries and is left out
    TForm1& f = Form();
    std::vector<std::wstring> detailsBefore = f.DetailsMemo.Lines();

    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(FormHarness::Click(f.CleanButton)); // no answer queued: the default button, No
        ASSERT_EQ(harness->Boxes().size(), size_t(attempt + 1));
        const win::MessageBoxRequest& box = harness->Boxes().back();
        EXPECT_EQ(box.text, std::wstring(L"Folgende Kategorien dauerhaft bereinigen?\n\n"
                                         L"Benutzer: temporäre Dateien: 1,00 KB\nPapierkorb: 512 B\n") +
                                kClosingParagraph);
        EXPECT_EQ(box.caption, L"Bereinigung bestätigen");
        EXPECT_EQ(box.flags, UINT{0x134});
        EXPECT_EQ(box.owner, f.Handle());

        for (const std::wstring& path : userTemp)
            EXPECT_TRUE(fixture::Exists(path));
        EXPECT_TRUE(emptyCalls.empty());
        EXPECT_FALSE(fixture::Exists(profile.local + L"\\Ordaxo"));
        EXPECT_TRUE(Peer::AnalysisComplete(f));
        EXPECT_FALSE(Peer::Busy(f));
        EXPECT_TRUE(f.Results.Checked(0) && f.Results.Checked(2));
        EXPECT_TRUE(FormHarness::Enabled(f.CleanButton));
        EXPECT_TRUE(FormHarness::Enabled(f.AllButton));
        EXPECT_EQ(f.DetailsMemo.Lines(), detailsBefore);
    }
}

TEST_F(CleanupWindow, DoesNothingWithoutAnAnalysisOrWithoutATickedRowThatHasEntries) {
    TForm1& f = Form();
    FormHarness::Tick(f.Results, 0, true);
    f.CleanClick(); // before any analysis
    EXPECT_TRUE(harness->Boxes().empty());

    AnalyseAndTick({});
    FormHarness::Tick(f.Results, 0, false);
    f.CleanClick();
    FormHarness::Tick(f.Results, 3, true); // "Nicht vorhanden": no entries
    f.CleanClick();
    {
        ForcedBusy busy(f);
        FormHarness::Tick(f.Results, 0, true);
        f.CleanClick();
    }

    EXPECT_TRUE(harness->Boxes().empty());
    EXPECT_TRUE(fixture::Exists(userTemp[0]));
}

TEST_F(CleanupWindow, ConfirmedRunDeletesShowsAndLogsTheSummaryThenAnalysesAgain) {
    AnalyseAndTick({0, 2});
    TForm1& f = Form();
    int diskQueriesBefore = diskQueries;
    // Inside the run, at the recycle bin: the window is busy and only the cancel button is free.
    duringRecycleBin = [&] {
        EXPECT_TRUE(Peer::Busy(f));
        EXPECT_FALSE(Peer::AnalysisComplete(f));
        EXPECT_EQ(f.StatusLabel.Caption(), L"Bereinige: Papierkorb");
        EXPECT_EQ(f.Progress.Max(), 100);
        EXPECT_EQ(f.Progress.Position(), 66); // two of three work units
        for (ui::Control* c :
             std::initializer_list<ui::Control*>{&f.AllButton, &f.NoneButton, &f.AdminButton, &f.Results, &f.ScanButton,
                                                 &f.CleanButton, &f.DetailsButton})
            EXPECT_FALSE(FormHarness::Enabled(*c));
        EXPECT_TRUE(FormHarness::Enabled(f.CancelButton));
    };
    // While the summary is shown: the window is restored, the drive summary refreshed, no analysis yet.
    harness->onBox = [&](const win::MessageBoxRequest& box) {
        if (box.caption == L"Bereinigung bestätigen") return 0;
        EXPECT_FALSE(Peer::Busy(f));
        EXPECT_FALSE(Peer::AnalysisComplete(f));
        EXPECT_TRUE(FormHarness::Enabled(f.Results));
        EXPECT_TRUE(FormHarness::Enabled(f.ScanButton));
        EXPECT_FALSE(FormHarness::Enabled(f.CancelButton));
        EXPECT_TRUE(FormHarness::Enabled(f.DetailsButton));
        EXPECT_FALSE(FormHarness::Enabled(f.CleanButton));
        EXPECT_FALSE(FormHarness::Enabled(f.AllButton));
        EXPECT_TRUE(FormHarness::Enabled(f.AdminButton));
        EXPECT_GT(diskQueries, diskQueriesBefore);
        EXPECT_EQ(f.Progress.Position(), 100);
        std::vector<std::wstring> details = f.DetailsMemo.Lines();
        EXPECT_EQ(std::vector<std::wstring>(details.end() - 2, details.end()),
                  (std::vector<std::wstring>{L"--- Bereinigung ---", L"Papierkorb geleert."}));
        EXPECT_EQ(FormHarness::Row(f.Results, 0)[2], L"2"); // still the old analysis
        return 0;
    };

    CleanConfirmed();

    const std::wstring logged = L"Bereinigung beendet.\nGelöschte Dateien: 2\nLogische Dateigröße: 1,00 KB\n"
                                L"Übersprungen/Fehler: 0\nPapierkorb geleert (Größe nicht mitgerechnet).";
    ASSERT_EQ(harness->Boxes().size(), 2u);
    EXPECT_EQ(Summary(), logged + L"\nProtokoll: " + LogPath());
    EXPECT_EQ(harness->Boxes()[1].caption, FormHarness::DefaultTitle());
    EXPECT_EQ(harness->Boxes()[1].flags, UINT{MB_OK});
    ASSERT_EQ(emptyCalls.size(), 1u);
    EXPECT_EQ(emptyCalls[0], std::make_pair(f.Handle(), DWORD{7}));

    for (const std::wstring& path : userTemp)
        EXPECT_FALSE(fixture::Exists(path));
    EXPECT_EQ(fixture::ReadBytes(windowsTemp), "windows temp");
    EXPECT_EQ(fixture::ReadBytes(chrome), "cache");
    std::string record = fixture::ReadBytes(LogPath());
    ASSERT_GT(record.size(), 21u);
    EXPECT_EQ(record.substr(19, 2), "\r\n");
    EXPECT_EQ(record.substr(21), "Bereinigung beendet.\nGel\xC3\xB6schte Dateien: 2\nLogische Dateigr\xC3\xB6\xC3\x9F"
                                 "e: 1,00 KB\n\xC3\x9C"
                                 "bersprungen/Fehler: 0\nPapierkorb geleert (Gr\xC3\xB6\xC3\x9F"
                                 "e nicht mitgerechnet).\r\n\r\n");

    // The new analysis, then the last cleanup below it.
    EXPECT_TRUE(Peer::AnalysisComplete(f));
    EXPECT_EQ(FormHarness::Row(f.Results, 0),
              (std::vector<std::wstring>{L"Benutzer: temporäre Dateien", L"0 B", L"0", L"Analysiert"}));
    EXPECT_FALSE(f.Results.Checked(0));
    EXPECT_FALSE(FormHarness::Enabled(f.CleanButton));
    std::vector<std::wstring> details = f.DetailsMemo.Lines();
    std::vector<std::wstring> block = SplitLines(Summary());
    block.insert(block.begin(), L"--- Letzte Bereinigung ---");
    ASSERT_GT(details.size(), block.size());
    EXPECT_EQ(std::vector<std::wstring>(details.end() - block.size(), details.end()), block);
    EXPECT_EQ(details[0], L"Benutzer: temporäre Dateien: 0 B / 0 Einträge");
    EXPECT_EQ(std::count(details.begin(), details.end(), L"--- Bereinigung ---"), 0);
}

TEST_F(CleanupWindow, OnlyTheRecycleBinWhoseEmptyingFailsCountsOneSkippedAndNoRecycleLine) {
    emptyResult = E_FAIL;
    AnalyseAndTick({2});
    CleanConfirmed();

    EXPECT_EQ(Summary(), L"Bereinigung beendet.\nGelöschte Dateien: 0\nLogische Dateigröße: 0 B\n"
                         L"Übersprungen/Fehler: 1\nProtokoll: " +
                             LogPath());
    EXPECT_EQ(emptyCalls.size(), 1u);
    for (const std::wstring& path : userTemp)
        EXPECT_TRUE(fixture::Exists(path));
}

TEST_F(CleanupWindow, LogFailureEndsTheSummaryWithItsMessage) {
    profile.tree.Folder(L"Local\\Ordaxo\\Bereinigung.log");
    AnalyseAndTick({0});
    CleanConfirmed();

    EXPECT_EQ(Summary(), L"Bereinigung beendet.\nGelöschte Dateien: 2\nLogische Dateigröße: 1,00 KB\n"
                         L"Übersprungen/Fehler: 0\nProtokollfehler: Unsicherer Protokollpfad");
    EXPECT_TRUE(Peer::AnalysisComplete(Form()));
}

TEST_F(CleanupWindow, CancelAtTheFirstPumpStopsAfterThirtyTwoFilesAndLeavesTheRestUncounted) {
    const std::vector<std::wstring> more = profile.tree.Files(L"Local\\Temp", 38, 1, "m%g.tmp");
    std::vector<std::wstring> dumps = {profile.tree.File(L"Local\\CrashDumps\\x.dmp", 5)};
    AnalyseAndTick({0, 2, 5});
    TForm1& f = Form();
    // Posted now, so that it arrives at the run's first message dispatch, as a user's click would.
    harness->onBox = [&](const win::MessageBoxRequest& box) {
        if (box.caption == L"Bereinigung bestätigen") ::PostMessageW(f.CancelButton.Handle(), BM_CLICK, 0, 0);
        return 0;
    };

    CleanConfirmed();

    std::wstring summary = Summary();
    EXPECT_EQ(SplitLines(summary)[0], L"Bereinigung abgebrochen.");
    EXPECT_EQ(SplitLines(summary)[1], L"Gelöschte Dateien: 32");
    EXPECT_EQ(SplitLines(summary)[3], L"Übersprungen/Fehler: 0");
    EXPECT_EQ(SplitLines(summary).size(), 5u); // no recycle-bin line: the run stopped before it
    EXPECT_TRUE(emptyCalls.empty());
    int left = 0;
    for (const std::wstring& path : more)
        left += fixture::Exists(path);
    for (const std::wstring& path : userTemp)
        left += fixture::Exists(path);
    EXPECT_EQ(left, 40 - 32);
    EXPECT_TRUE(fixture::Exists(dumps[0]));
    std::string record = fixture::ReadBytes(LogPath());
    EXPECT_EQ(record.substr(21, 24), "Bereinigung abgebrochen.");
    // The new analysis ran to its end and sees what is left.
    EXPECT_TRUE(Peer::AnalysisComplete(f));
    EXPECT_EQ(FormHarness::Row(f.Results, 0)[2], L"8");
}

// Errors that leave the run before its end: the window is restored before they reach the application's
// display, and it can close afterwards.
TEST_F(CleanupWindow, ErrorInTheSummaryStepLeavesTheWindowIdleAndFreeToClose) {
    AnalyseAndTick({0});
    TForm1& f = Form();
    const win::ScopedHook<Peer::BeforeSummary> failing([] { throw core::Exception(L"Kein Speicher."); });
    harness->AnswerNext(IDYES);
    ASSERT_TRUE(FormHarness::Click(f.CleanButton));

    EXPECT_EQ(harness->BoxTexts().back(), L"Kein Speicher."); // no summary box, no new analysis
    EXPECT_EQ(harness->Boxes().size(), 2u);
    EXPECT_FALSE(Peer::Busy(f));
    EXPECT_FALSE(Peer::AnalysisComplete(f));
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&f.Results, &f.ScanButton, &f.DetailsButton, &f.AdminButton})
        EXPECT_TRUE(FormHarness::Enabled(*c));
    EXPECT_FALSE(FormHarness::Enabled(f.CancelButton));
    EXPECT_FALSE(FormHarness::Enabled(f.CleanButton));
    for (const std::wstring& path : userTemp)
        EXPECT_FALSE(fixture::Exists(path));
    harness->TryClose();
    EXPECT_TRUE(harness->Closed());
}

TEST_F(CleanupWindow, DriveSummaryFailingAtTheFinishStillRestoresTheSelectionButtons) {
    AnalyseAndTick({0});
    TForm1& f = Form();
    bool finishing = false;
    overrides.Install<win::hook::GetDiskFreeSpace>([&](const std::wstring&, win::DiskSpace&) -> std::optional<bool> {
        if (finishing) throw core::Exception(L"Laufwerk weg.");
        return std::nullopt;
    });
    const win::ScopedHook<Peer::BeforeSummary> finish([&] { finishing = true; });
    harness->AnswerNext(IDYES);
    ASSERT_TRUE(FormHarness::Click(f.CleanButton));

    EXPECT_EQ(harness->BoxTexts().back(), L"Laufwerk weg.");
    EXPECT_FALSE(Peer::Busy(f));
    EXPECT_TRUE(FormHarness::Enabled(f.AdminButton));
    EXPECT_TRUE(FormHarness::Enabled(f.ScanButton));
    EXPECT_FALSE(FormHarness::Enabled(f.CancelButton));
    EXPECT_EQ(f.SelectionLabel.Caption(), L"Ausgewählt: 0 B");
    harness->TryClose();
    EXPECT_TRUE(harness->Closed());
}

// Every category holds files to delete next to bait that must survive: files outside every root,
// targets of links inside roots, read-only, system and hard-linked files, a file that changed after the
// analysis and one that appeared after it.
TEST_F(CleanupWindow, FullCleanupOfEveryCategoryLeavesEveryBaitFileIntact) {
    fixture::TempTree& tree = profile.tree;
    const std::vector<std::wstring> disposable = {
        L"Local\\Temp\\sub\\deep.tmp",
        L"Windows\\Temp\\x.tmp",
        L"Local\\Microsoft\\Windows\\WER\\ReportArchive\\r1\\Report.wer",
        L"ProgramData\\Microsoft\\Windows\\WER\\ReportQueue\\q1\\Report.wer",
        L"Local\\CrashDumps\\app.exe.123.dmp",
        L"Local\\Google\\Chrome\\User Data\\Profile 1\\Code Cache\\js\\index",
        L"Local\\Google\\Chrome\\User Data\\Default\\GPUCache\\data_0",
        L"Local\\Microsoft\\Edge\\User Data\\Default\\Cache\\Cache_Data\\f_000001",
        L"Local\\Mozilla\\Firefox\\Profiles\\abcd.default\\cache2\\entries\\E1",
        L"Local\\D3DSCache\\shader\\s.idx",
        L"Local\\Microsoft\\Windows\\Explorer\\thumbcache_256.db",
    };
    for (const std::wstring& path : disposable)
        tree.FileWithBytes(path, "disposable");

    std::map<std::wstring, std::string> bait;
    auto keep = [&](const std::wstring& relative, const std::string& bytes, DWORD attributes = 0) {
        std::wstring path = tree.FileWithBytes(relative, bytes);
        if (attributes) fixture::SetAttributes(path, attributes);
        bait[path] = bytes;
        return path;
    };
    keep(L"outside.txt", "outside every root");
    keep(L"Local\\keep.txt", "local data itself");
    keep(L"Local\\Google\\Chrome\\User Data\\Default\\Bookmarks", "bookmarks");
    keep(L"Local\\Google\\Chrome\\User Data\\Default\\Cache2\\near.txt", "next to a root");
    keep(L"Local\\Microsoft\\Windows\\Explorer\\iconcache_32.db", "not a thumbnail cache");
    keep(L"Local\\Microsoft\\Windows\\Explorer\\sub\\thumbcache_1.db", "thumbnail cache below the root");
    keep(L"Windows\\system.ini", "windows folder");
    keep(L"ProgramData\\keep.txt", "program data");
    std::wstring fileTarget = keep(L"Outside\\target.txt", "target of a file link");
    keep(L"Outside\\dir\\inner.txt", "inside a linked folder");
    tree.Symlink(fileTarget, L"Local\\Temp\\to-file.tmp");
    tree.Symlink(tree.Path(L"Outside\\dir"), L"Local\\Temp\\to-dir");
    tree.Symlink(tree.Path(L"Outside\\dir"), L"Local\\D3DSCache\\to-dir");
    std::wstring readOnly = keep(L"Local\\Temp\\readonly.tmp", "read-only", FILE_ATTRIBUTE_READONLY);
    std::wstring system = keep(L"Local\\CrashDumps\\system.dmp", "system", FILE_ATTRIBUTE_SYSTEM);
    keep(L"Local\\Temp\\hidden.tmp", "hidden survives only if not captured", 0);
    bait.erase(tree.Path(L"Local\\Temp\\hidden.tmp")); // captured and deleted: not bait
    keep(L"Outside\\linked.bin", "hard-linked");
    tree.HardLink(L"Outside\\linked.bin", L"Local\\Temp\\linked.tmp");
    bait[tree.Path(L"Local\\Temp\\linked.tmp")] = "hard-linked";
    std::wstring changed = tree.FileWithBytes(L"Local\\Temp\\changed.tmp", "before");

    TForm1& f = Form();
    ASSERT_TRUE(FormHarness::Click(f.ScanButton));
    ASSERT_TRUE(Peer::AnalysisComplete(f));
    std::vector<std::wstring> captured;
    for (const CleanupCategory& category : Peer::Categories(f))
        for (const ScannedFile& file : category.Files)
            captured.push_back(file.Path);
    for (const auto& [path, bytes] : bait)
        EXPECT_EQ(std::count(captured.begin(), captured.end(), path), 0) << "bait captured";
    ASSERT_TRUE(FormHarness::Click(f.AllButton));
    for (int row = 0; row < f.Results.Count(); ++row)
        ASSERT_TRUE(f.Results.Checked(row));

    std::wstring appeared;
    harness->onBox = [&](const win::MessageBoxRequest& box) {
        if (box.caption != L"Bereinigung bestätigen") return 0;
        fixture::Rewrite(changed, "after the analysis");
        appeared = tree.FileWithBytes(L"Local\\Temp\\appeared.tmp", "new since the analysis");
        return 0;
    };
    CleanConfirmed();
    bait[changed] = "after the analysis";
    bait[appeared] = "new since the analysis";

    for (const auto& [path, bytes] : bait) {
        EXPECT_TRUE(fixture::Exists(path)) << "bait removed";
        EXPECT_EQ(fixture::ReadBytes(path), bytes) << "bait changed";
    }
    for (const std::wstring& relative : disposable)
        EXPECT_FALSE(fixture::Exists(tree.Path(relative)));
    // Everything captured is deleted except the file rewritten after the analysis and the link to a file,
    // which Wine (unlike Windows) lets the analysis capture as an ordinary file.
    size_t refused = 1 + std::count(captured.begin(), captured.end(), tree.Path(L"Local\\Temp\\to-file.tmp"));
    std::vector<std::wstring> lines = SplitLines(Summary());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], L"Bereinigung beendet.");
    EXPECT_EQ(lines[1], L"Gelöschte Dateien: " + std::to_wstring(captured.size() - refused));
    EXPECT_EQ(lines[3], L"Übersprungen/Fehler: " + std::to_wstring(refused));
    EXPECT_EQ(emptyCalls.size(), 1u);
    fixture::SetAttributes(readOnly, FILE_ATTRIBUTE_NORMAL);
    fixture::SetAttributes(system, FILE_ATTRIBUTE_NORMAL);
}

} // namespace

TEST_F(CleanupWindow, CloseAttemptDuringTheRunIsRefusedAndEndsItAsCancelled) {
    AnalyseAndTick({0, 2});
    TForm1& f = Form();
    bool closedDuring = true;
    bool cancelDuring = false;
    duringRecycleBin = [&] {
        harness->TryClose();
        closedDuring = harness->Closed();
        cancelDuring = Peer::CancelRequested(f);
    };
    CleanConfirmed();
    EXPECT_FALSE(closedDuring);
    EXPECT_TRUE(cancelDuring);
    EXPECT_FALSE(harness->Closed());
    ASSERT_EQ(harness->Boxes().size(), 2u);
    EXPECT_EQ(SplitLines(Summary())[0], L"Bereinigung abgebrochen.");
    EXPECT_EQ(SplitLines(Summary())[1], L"Gelöschte Dateien: 2");
    EXPECT_TRUE(Peer::AnalysisComplete(f)) << "the new analysis runs as after a complete cleanup";
    harness->TryClose();
    EXPECT_TRUE(harness->Closed());
}

TEST_F(CleanupWindow, NewAnalysisCancelledAfterTheRunKeepsCleaningLockedAndTheSummaryBelowItsDetails) {
    AnalyseAndTick({0});
    TForm1& f = Form();
    bool summaryShown = false;
    harness->onBox = [&](const win::MessageBoxRequest& box) {
        if (box.caption != L"Bereinigung bestätigen") summaryShown = true;
        return 0;
    };
    // The recycle bin is looked at by every analysis; after the summary, by the one that follows the run.
    overrides.Install<win::hook::QueryRecycleBin>([&](SHQUERYRBINFO& info) -> std::optional<HRESULT> {
        if (summaryShown) {
            EXPECT_TRUE(FormHarness::Click(f.CancelButton));
        }
        info.i64Size = 512;
        info.i64NumItems = 2;
        return S_OK;
    });
    CleanConfirmed();
    ASSERT_TRUE(summaryShown);
    EXPECT_FALSE(Peer::AnalysisComplete(f));
    EXPECT_TRUE(f.StatusLabel.Caption().starts_with(L"Abgebrochen. ")) << f.StatusLabel.Caption();
    EXPECT_FALSE(FormHarness::Enabled(f.CleanButton));
    FormHarness::Tick(f.Results, 1, true);
    EXPECT_FALSE(FormHarness::Enabled(f.CleanButton));
    f.CleanClick();
    EXPECT_EQ(harness->Boxes().size(), 2u) << "no cleanup before a complete analysis";
    std::vector<std::wstring> block = SplitLines(Summary());
    block.insert(block.begin(), L"--- Letzte Bereinigung ---");
    const std::vector<std::wstring> details = f.DetailsMemo.Lines();
    ASSERT_GT(details.size(), block.size());
    EXPECT_EQ(std::vector<std::wstring>(details.end() - block.size(), details.end()), block);
}

// ---- closing the window while the summary box is open: the window goes, and nothing more runs ----

TEST(SummaryClose, ClosingWhileTheSummaryIsShownEndsWithoutTheNewAnalysis) {
    fixture::Profile profile;
    const std::wstring file = profile.tree.File(L"Local\\Temp\\a.tmp", 1000);
    fixture::Hooks overrides;
    int recycleBinQueries = 0;
    overrides.Install<win::hook::QueryRecycleBin>([&](SHQUERYRBINFO& info) -> std::optional<HRESULT> {
        ++recycleBinQueries;
        info.i64Size = 0;
        info.i64NumItems = 0;
        return S_OK;
    });
    overrides.Install<win::hook::EmptyRecycleBin>([](HWND, DWORD) -> std::optional<HRESULT> { return S_OK; });
    FormHarness h;
    TForm1& f = h.Form();
    ASSERT_TRUE(FormHarness::Click(f.ScanButton));
    ASSERT_TRUE(Peer::AnalysisComplete(f));
    ASSERT_EQ(recycleBinQueries, 1);
    FormHarness::Tick(f.Results, 0, true);
    bool closedDuringSummary = false;
    h.onBox = [&](const win::MessageBoxRequest& box) {
        if (box.caption == L"Bereinigung bestätigen") return IDYES;
        // The summary: the user closes the window (the operation is over, so the close query lets it go).
        h.TryClose();
        closedDuringSummary = h.Closed();
        return IDOK;
    };
    ASSERT_TRUE(FormHarness::Click(f.CleanButton));
    EXPECT_TRUE(closedDuringSummary);
    EXPECT_EQ(h.Boxes().size(), 2u);
    EXPECT_FALSE(fixture::Exists(file)); // the cleanup itself ran
    // No new analysis: the recycle bin was not queried again and the records are those of the first analysis.
    EXPECT_EQ(recycleBinQueries, 1);
    EXPECT_FALSE(Peer::Busy(f));
    EXPECT_FALSE(Peer::AnalysisComplete(f));
}
