#include "FormHarness.h"

#include "fs/FormatSize.h"
#include "support/DriveFixtures.h"
#include "support/FormatSettings.h"
#include "support/Hooks.h"
#include "support/ShellRecorder.h"
#include "support/TempTree.h"
#include "support/UnixTools.h"
#include "win/Drives.h"
#include "win/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <new>
#include <ostream>
#include <string>
#include <vector>

using fs::CurrentFormatSettings;
using fs::FormatSettings;
using fs::SetFormatSettings;

namespace {

using core::Exception;

using fixture::FakeDrives;
using fixture::kMegabyte;
constexpr int kTenMegabytes = 0; // limit index

std::vector<std::wstring> Items(const ui::ComboBox& box) {
    std::vector<std::wstring> items;
    for (int i = 0; i < box.Count(); ++i)
        items.push_back(box.Item(i));
    return items;
}

struct Enabled {
    bool find, cancel, open, drive, limit;
    bool operator==(const Enabled&) const = default;
};

Enabled FinderControls(TForm1& f) {
    return {FormHarness::Enabled(f.FindButton), FormHarness::Enabled(f.FindCancelButton),
            FormHarness::Enabled(f.OpenFolderButton), FormHarness::Enabled(f.DriveBox),
            FormHarness::Enabled(f.LimitBox)};
}

constexpr Enabled kIdle{true, false, true, true, true};
constexpr Enabled kSearching{false, true, false, false, false};

// What the cleaner tab shows of the last analysis: its status line, whether it ran through, and which of its
// controls are enabled (in the form definition's order).
struct CleanerState {
    std::wstring status;
    bool analysisComplete;
    std::vector<bool> enabled;
    bool operator==(const CleanerState&) const = default;
    friend void PrintTo(const CleanerState& s, std::ostream* out) {
        *out << testing::PrintToString(s.status) << (s.analysisComplete ? " complete" : " not complete") << " enabled "
             << testing::PrintToString(s.enabled);
    }
};

CleanerState Cleaner(TForm1& f) {
    std::vector<bool> enabled;
    for (const ui::Control* control : std::initializer_list<const ui::Control*>{
             &f.Results, &f.ScanButton, &f.CancelButton, &f.DetailsButton, &f.LegalButton, &f.CleanButton, &f.AllButton,
             &f.NoneButton, &f.AdminButton})
        enabled.push_back(FormHarness::Enabled(*control));
    return {f.StatusLabel.Caption(), Peer::AnalysisComplete(f), enabled};
}

std::vector<std::vector<std::wstring>> Rows(const ui::ListView& list) {
    std::vector<std::vector<std::wstring>> rows;
    for (int i = 0; i < list.Count(); ++i)
        rows.push_back(FormHarness::Row(list, i));
    return rows;
}

// The size column of a row in megabytes (every size of these tests is shown in MB).
double Megabytes(const ui::ListView& list, int row) {
    std::wstring caption = list.Cell(row, 0);
    std::replace(caption.begin(), caption.end(), L',', L'.');
    return std::stod(caption);
}

// The window with drive G: chosen, emptied before and after, and sizes written with a decimal comma.
class FinderTab : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<FormHarness>();
        harness_->ClickTab(1);
        ChooseDrive(L"G:\\");
        FormHarness::Choose(Form().LimitBox, kTenMegabytes);
    }
    void TearDown() override { harness_.reset(); }

    FormHarness& H() { return *harness_; }
    TForm1& Form() { return harness_->Form(); }

    void ChooseDrive(const std::wstring& root) {
        const std::vector<std::wstring> items = Items(Form().DriveBox);
        auto found = std::find(items.begin(), items.end(), root);
        ASSERT_NE(found, items.end());
        FormHarness::Choose(Form().DriveBox, static_cast<int>(found - items.begin()));
    }

    void Search() { ASSERT_TRUE(FormHarness::Click(Form().FindButton)); }
    std::wstring Status() { return Form().FindStatus.Caption(); }

    fixture::ClearedDrive drive_{fixture::kWindowDrive};
    fixture::TempTree tree_{fixture::kWindowDrive};

private:
    fixture::ScopedFormatSettings format_{fixture::kGermanFormat};
    std::unique_ptr<FormHarness> harness_;
};

} // namespace

TEST(FillFinderChoices, FixedDrivesOnlyWithTheFirstSelectedAndOneHundredMegabytes) {
    FakeDrives drives({{L'C', DRIVE_FIXED}, {L'D', DRIVE_FIXED}, {L'E', DRIVE_REMOVABLE}, {L'O', DRIVE_CDROM}});
    FormHarness h;
    EXPECT_EQ(Items(h.Form().DriveBox), (std::vector<std::wstring>{L"C:\\", L"D:\\"}));
    EXPECT_EQ(h.Form().DriveBox.ItemIndex(), 0);
    EXPECT_EQ(Items(h.Form().LimitBox),
              (std::vector<std::wstring>{L"10 MB", L"50 MB", L"100 MB", L"500 MB", L"1.000 MB"}));
    EXPECT_EQ(h.Form().LimitBox.SelectedText(), L"100 MB");
}

TEST(FillFinderChoices, OnlyFixedDriveDIsListedAndSelected) {
    FakeDrives drives({{L'C', DRIVE_REMOTE}, {L'D', DRIVE_FIXED}});
    FormHarness h;
    EXPECT_EQ(Items(h.Form().DriveBox), std::vector<std::wstring>{L"D:\\"});
    EXPECT_EQ(h.Form().DriveBox.SelectedText(), L"D:\\");
}

TEST(FillFinderChoices, NoFixedDriveLeavesTheListEmptyAndTheSearchButtonDoesNothing) {
    FakeDrives drives({{L'E', DRIVE_REMOVABLE}});
    FormHarness h;
    EXPECT_EQ(h.Form().DriveBox.Count(), 0);
    EXPECT_EQ(h.Form().DriveBox.ItemIndex(), -1);
    h.ClickTab(1);
    EXPECT_TRUE(FormHarness::Click(h.Form().FindButton));
    EXPECT_TRUE(h.Boxes().empty());
    EXPECT_EQ(h.Form().FindStatus.Caption(), L"Bereit.");
    EXPECT_EQ(FinderControls(h.Form()), kIdle);
}

TEST_F(FinderTab, SearchListsTheHitsLargestFirstWithTheSummary) {
    const std::wstring big = tree_.File(L"a\\big.iso", 300 * kMegabyte);
    const std::wstring mid = tree_.File(L"a\\b\\mid.bin", 20 * kMegabyte);
    const std::wstring exact = tree_.File(L"exact.bin", 10 * kMegabyte);
    tree_.File(L"small.bin", 10 * kMegabyte - 1);
    tree_.File(L"hidden.bin", 500 * kMegabyte, FILE_ATTRIBUTE_HIDDEN);
    tree_.File(L"Windows\\inside.bin", 500 * kMegabyte);
    Search();
    EXPECT_EQ(Rows(Form().LargeResults), (std::vector<std::vector<std::wstring>>{
                                             {L"300,00 MB", L"big.iso", big},
                                             {L"20,00 MB", L"mid.bin", mid},
                                             {L"10,00 MB", L"exact.bin", exact},
                                         }));
    EXPECT_EQ(Status(), L"Suche beendet | Treffer: 3 | Summe: 330,00 MB | Geprüft: 4 | Ausgelassen: 2");
    EXPECT_EQ(FinderControls(Form()), kIdle);
    EXPECT_FALSE(Peer::Busy(Form()));
    EXPECT_TRUE(H().Boxes().empty());
}

TEST_F(FinderTab, SearchThatFindsNothingLeavesTheListEmpty) {
    tree_.File(L"small.bin", 100);
    FormHarness::Choose(Form().LimitBox, 4);
    Search();
    EXPECT_EQ(Form().LargeResults.Count(), 0);
    EXPECT_EQ(Status(), L"Suche beendet | Treffer: 0 | Summe: 0 B | Geprüft: 1 | Ausgelassen: 0");
}

TEST_F(FinderTab, WhileSearchingOnlyCancelIsEnabledAndTheOldRowsAreGone) {
    tree_.File(L"first.bin", 20 * kMegabyte);
    Search();
    ASSERT_EQ(Form().LargeResults.Count(), 1);
    Form().FindCancelClick(); // a cancel request left over from an earlier operation
    ASSERT_TRUE(Peer::CancelRequested(Form()));
    struct Seen {
        Enabled controls;
        std::wstring status;
        int rows;
        bool busy, cancel;
    };
    std::vector<Seen> seen;
    fixture::Hooks overrides;
    overrides.Install<win::hook::FindFirst>([&](const std::wstring&) -> std::optional<DWORD> {
        seen.push_back({FinderControls(Form()), Status(), Form().LargeResults.Count(), Peer::Busy(Form()),
                        Peer::CancelRequested(Form())});
        return std::nullopt;
    });
    Search();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].controls, kSearching);
    EXPECT_EQ(seen[0].status, L"Suche läuft ...");
    EXPECT_EQ(seen[0].rows, 0);
    EXPECT_TRUE(seen[0].busy);
    EXPECT_FALSE(seen[0].cancel);
    EXPECT_EQ(Form().LargeResults.Count(), 1);
    EXPECT_TRUE(Status().starts_with(L"Suche beendet | Treffer: 1 | "));
    EXPECT_EQ(FinderControls(Form()), kIdle);
}

// The search drives the finder tab alone: its progress goes to its own status line, and the cleaner tab keeps
// what the analysis left there, during the walk and after it.
TEST_F(FinderTab, SearchLeavesTheCleanerTabAsTheAnalysisLeftIt) {
    H().DuringAnalysis([] {});
    const CleanerState analysed = Cleaner(Form());
    ASSERT_TRUE(analysed.analysisComplete);
    fixture::MakeSparseFiles(tree_.Path(L"many"), 200, 10 * kMegabyte);
    tree_.Folder(L"many\\zz");
    std::vector<CleanerState> during;
    fixture::Hooks overrides;
    overrides.Install<win::hook::FindFirst>([&](const std::wstring&) -> std::optional<DWORD> {
        during.push_back(Cleaner(Form()));
        return std::nullopt;
    });
    Search();
    EXPECT_TRUE(Status().starts_with(L"Suche beendet | ")) << Status();
    // The last folder is listed after the search has shown its progress line.
    ASSERT_FALSE(during.empty());
    for (const CleanerState& seen : during)
        EXPECT_EQ(seen, analysed);
    EXPECT_EQ(Cleaner(Form()), analysed);
}

TEST_F(FinderTab, ProgressLineShowsDuringTheWalk) {
    fixture::MakeSparseFiles(tree_.Path(L"many"), 200, 10 * kMegabyte);
    tree_.Folder(L"many\\zz");
    std::vector<std::wstring> statuses;
    fixture::Hooks overrides;
    overrides.Install<win::hook::FindFirst>([&](const std::wstring&) -> std::optional<DWORD> {
        statuses.push_back(Status());
        return std::nullopt;
    });
    Search();
    // Whatever the listing order, the last folder listed is looked at after the 128th entry.
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back().rfind(L"Geprüft: ", 0), 0u) << statuses.back();
    EXPECT_NE(statuses.back().find(L" | Treffer: "), std::wstring::npos);
}

TEST_F(FinderTab, CancelClickedDuringTheWalkStopsWithSortedPartialHits) {
    // Listed before "many": these hits are in the partial result, unsorted as found.
    tree_.File(L"x1.bin", 15 * kMegabyte);
    const std::wstring largest = tree_.File(L"x2.bin", 50 * kMegabyte);
    tree_.File(L"x3.bin", 12 * kMegabyte);
    fixture::MakeSparseFiles(tree_.Path(L"many"), 600, 10 * kMegabyte);
    fixture::Hooks overrides;
    overrides.Install<win::hook::FindFirst>([&](const std::wstring& pattern) -> std::optional<DWORD> {
        // The click waits in the queue until the walk's next dispatch, as a user's click would.
        if (pattern == tree_.Path(L"many\\*")) PostMessageW(Form().FindCancelButton.Handle(), BM_CLICK, 0, 0);
        return std::nullopt;
    });
    Search();
    EXPECT_TRUE(Peer::CancelRequested(Form())); // kept until the next operation
    EXPECT_TRUE(Status().starts_with(L"Abgebrochen (Teilergebnis) | Treffer: ")) << Status();
    const int rows = Form().LargeResults.Count();
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 603);
    // Equal sizes may come in any order; a larger one never after a smaller one.
    for (int row = 1; row < rows; ++row)
        EXPECT_GE(Megabytes(Form().LargeResults, row - 1), Megabytes(Form().LargeResults, row));
    EXPECT_EQ(Form().LargeResults.Cell(0, 2), largest);
    EXPECT_EQ(FinderControls(Form()), kIdle);
    EXPECT_FALSE(Peer::Busy(Form()));
}

TEST_F(FinderTab, CancelButtonSetsTheRequestAndDisablesItselfAtOnce) {
    Form().FindCancelButton.SetEnabled(true); // as while a search runs
    EXPECT_TRUE(FormHarness::Click(Form().FindCancelButton));
    EXPECT_TRUE(Peer::CancelRequested(Form()));
    EXPECT_FALSE(FormHarness::Enabled(Form().FindCancelButton));
}

TEST_F(FinderTab, CloseAttemptDuringTheSearchIsRefusedAndEndsItAsCancelled) {
    fixture::MakeSparseFiles(tree_.Path(L"many"), 300, 10 * kMegabyte);
    fixture::Hooks overrides;
    overrides.Install<win::hook::FindFirst>([&](const std::wstring& pattern) -> std::optional<DWORD> {
        if (pattern == tree_.Path(L"many\\*")) PostMessageW(Form().Handle(), WM_CLOSE, 0, 0);
        return std::nullopt;
    });
    Search();
    EXPECT_FALSE(H().Closed());
    EXPECT_TRUE(Status().starts_with(L"Abgebrochen (Teilergebnis) | ")) << Status();
}

TEST_F(FinderTab, HitLimitListsExactlyTenThousandRows) {
    fixture::MakeSparseFiles(tree_.Path(L"many"), 10001, 10 * kMegabyte);
    Search();
    EXPECT_EQ(Form().LargeResults.Count(), 10000);
    EXPECT_EQ(Status(), L"Trefferlimit erreicht (Teilergebnis) | Treffer: 10000 | Summe: 97,66 GB | Geprüft: 10000 | "
                        L"Ausgelassen: 0");
}

TEST_F(FinderTab, DriveNoLongerFixedIsRefusedAndKeepsTheOldRows) {
    tree_.File(L"first.bin", 20 * kMegabyte);
    Search();
    const auto rowsBefore = Rows(Form().LargeResults);
    const std::wstring statusBefore = Status();
    fixture::Hooks overrides;
    overrides.Install<win::hook::GetDriveType>([](const std::wstring& root) -> std::optional<UINT> {
        if (root == L"G:\\") return DRIVE_REMOVABLE;
        return std::nullopt;
    });
    Search();
    EXPECT_EQ(H().BoxTexts(), std::vector<std::wstring>{L"Laufwerk nicht erreichbar."});
    EXPECT_EQ(Rows(Form().LargeResults), rowsBefore);
    EXPECT_EQ(Status(), statusBefore);
    EXPECT_EQ(FinderControls(Form()), kIdle);
}

TEST_F(FinderTab, NoSelectionOrBusyDoesNothing) {
    tree_.File(L"first.bin", 20 * kMegabyte);
    Form().DriveBox.SetItemIndex(-1);
    Form().FindClick();
    ChooseDrive(L"G:\\");
    Form().LimitBox.SetItemIndex(-1);
    Form().FindClick();
    FormHarness::Choose(Form().LimitBox, kTenMegabytes);
    {
        ForcedBusy busy(Form());
        Form().FindClick();
        Form().OpenFolderClick();
    }
    EXPECT_TRUE(H().Boxes().empty());
    EXPECT_EQ(Status(), L"Bereit.");
    EXPECT_EQ(Form().LargeResults.Count(), 0);
}

TEST_F(FinderTab, ErrorDuringTheWalkEndsInASearchErrorSummary) {
    tree_.File(L"first.bin", 20 * kMegabyte);
    tree_.File(L"sub\\second.bin", 20 * kMegabyte);
    struct Case {
        std::function<void()> raise;
        std::wstring outcome;
    };
    const Case cases[] = {
        {[] { throw Exception(L"Kein Speicher mehr."); }, L"Suchfehler: Kein Speicher mehr."},
        {[] { throw Exception(L""); }, L"Suchfehler: Unbekannter Fehler."},
        {[] { throw std::bad_alloc(); }, L"Suchfehler: Nicht genügend Arbeitsspeicher."},
        {[] { throw 7; }, L"Suchfehler: Unbekannter Fehler."},
    };
    for (const Case& c : cases) {
        fixture::Hooks overrides;
        overrides.Install<win::hook::FindFirst>([&](const std::wstring& pattern) -> std::optional<DWORD> {
            if (pattern == tree_.Path(L"sub\\*")) c.raise();
            return std::nullopt;
        });
        Search();
        // The counters as far as the walk got: first.bin was found before "sub" was listed.
        EXPECT_EQ(Status(), c.outcome + L" | Treffer: 1 | Summe: 20,00 MB | Geprüft: 1 | Ausgelassen: 0");
        EXPECT_EQ(Form().LargeResults.Count(), 0); // nothing was listed yet
        EXPECT_EQ(FinderControls(Form()), kIdle);
        EXPECT_FALSE(Peer::Busy(Form()));
        EXPECT_TRUE(H().Boxes().empty());
    }
}

TEST_F(FinderTab, ErrorInTheSummaryStepLeavesTheWindowIdleAndFreeToClose) {
    tree_.File(L"first.bin", 20 * kMegabyte);
    const win::ScopedHook<Peer::BeforeSummary> failing([] { throw Exception(L"Kein Speicher mehr."); });
    Search();
    // The error goes on to the application's display; the window has left the busy state first.
    EXPECT_EQ(H().BoxTexts(), std::vector<std::wstring>{L"Kein Speicher mehr."});
    EXPECT_FALSE(Peer::Busy(Form()));
    EXPECT_EQ(FinderControls(Form()), kIdle);
    EXPECT_EQ(Form().LargeResults.Count(), 1);
    H().TryClose();
    EXPECT_TRUE(H().Closed());
}

class OpenFolder : public FinderTab {
protected:
    int RowOf(const std::wstring& path) {
        for (int row = 0; row < Form().LargeResults.Count(); ++row)
            if (Form().LargeResults.Cell(row, 2) == path) return row;
        ADD_FAILURE() << "no row for the path";
        return -1;
    }
    void OpenRowOf(const std::wstring& path) {
        FormHarness::Select(Form().LargeResults, RowOf(path));
        EXPECT_TRUE(FormHarness::Click(Form().OpenFolderButton));
    }

    fixture::ShellRecorder shell_;
    std::vector<fixture::ShellCall>& calls_ = shell_.calls;
    INT_PTR& answer_ = shell_.answer;
};

TEST_F(OpenFolder, RootHitOpensTheDriveRootAndANestedHitItsFolder) {
    const std::wstring root = L"G:\\root.bin";
    fixture::SparseFile(root, 20 * kMegabyte);
    const std::wstring nested = tree_.File(L"Data\\big.iso", 30 * kMegabyte);
    Search();
    OpenRowOf(root);
    OpenRowOf(nested);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].file, L"G:\\");
    EXPECT_EQ(calls_[1].file, tree_.Path(L"Data"));
    for (const fixture::ShellCall& call : calls_) {
        EXPECT_EQ(call.owner, Form().Handle());
        EXPECT_EQ(call.verb, L"open");
        EXPECT_FALSE(call.hasParameters);
        EXPECT_FALSE(call.hasDirectory);
        EXPECT_EQ(call.show, SW_SHOWNORMAL);
    }
    EXPECT_TRUE(H().Boxes().empty());
    EXPECT_TRUE(FormHarness::Enabled(Form().OpenFolderButton));
}

TEST_F(OpenFolder, DeletedOrLinkedFolderIsRefusedWithoutAShellCall) {
    const std::wstring gone = tree_.File(L"gone\\big.iso", 30 * kMegabyte);
    const std::wstring swapped = tree_.File(L"swapped\\big.iso", 30 * kMegabyte);
    tree_.Folder(L"elsewhere");
    Search();
    fixture::Remove(tree_.Path(L"gone"));
    fixture::Remove(tree_.Path(L"swapped"));
    tree_.Symlink(tree_.Path(L"elsewhere"), L"swapped");
    OpenRowOf(gone);
    OpenRowOf(swapped);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(H().BoxTexts(), (std::vector<std::wstring>(2, L"Ordner nicht mehr sicher erreichbar.")));
}

TEST_F(OpenFolder, ShellFailureIsReported) {
    const std::wstring hit = tree_.File(L"big.iso", 30 * kMegabyte);
    Search();
    answer_ = 2; // ERROR_FILE_NOT_FOUND as the shell reports it
    OpenRowOf(hit);
    EXPECT_EQ(H().BoxTexts(), std::vector<std::wstring>{L"Ordner konnte nicht geöffnet werden."});
}

TEST_F(OpenFolder, NoSelectionAsksForAFileFirst) {
    EXPECT_TRUE(FormHarness::Click(Form().OpenFolderButton)); // right after start-up: empty list
    tree_.File(L"big.iso", 30 * kMegabyte);
    Search();
    FormHarness::Select(Form().LargeResults, -1);
    EXPECT_TRUE(FormHarness::Click(Form().OpenFolderButton));
    EXPECT_EQ(H().BoxTexts(), (std::vector<std::wstring>(2, L"Bitte zuerst eine Datei auswählen.")));
    EXPECT_TRUE(calls_.empty());
}

TEST_F(FinderTab, TabSwitchDuringTheSearchIsRefusedAndTheSearchGoesOn) {
    const std::wstring hit = tree_.File(L"sub\\big.bin", 20 * kMegabyte);
    int pageDuring = -1;
    fixture::Hooks overrides;
    overrides.Install<win::hook::FindFirst>([&](const std::wstring& pattern) -> std::optional<DWORD> {
        if (pattern == tree_.Path(L"sub\\*")) {
            H().ClickTab(0);
            pageDuring = Form().Pages.ActivePageIndex();
        }
        return std::nullopt;
    });
    Search();
    EXPECT_EQ(pageDuring, 1);
    EXPECT_EQ(Form().Pages.ActivePageIndex(), 1);
    EXPECT_TRUE(Status().starts_with(L"Suche beendet | Treffer: 1 | ")) << Status();
    ASSERT_EQ(Form().LargeResults.Count(), 1);
    EXPECT_EQ(Form().LargeResults.Cell(0, 2), hit);
    H().ClickTab(0);
    EXPECT_EQ(Form().Pages.ActivePageIndex(), 0);
}
