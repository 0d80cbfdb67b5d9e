#include "analysis/AnalysisRun.h"

#include "analysis/Catalogue.h"
#include "analysis/CategoryScanner.h"
#include "support/Hooks.h"
#include "support/Profile.h"
#include "support/RecordingHost.h"
#include "support/TempTree.h"
#include "win/Environment.h"
#include "win/Shell.h"

#include <gtest/gtest.h>

#include <shellapi.h>

using fs::FormatSize;
using fs::SetFormatSettings;
using records::CleanupCategory;

namespace {

using analysis::AnalysisTotals;

constexpr size_t kRecycleBin = 2; // the catalogue's third record

struct Row {
    int row;
    std::wstring size, count, status;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r) {
    auto narrow = [](const std::wstring& w) { return std::string(w.begin(), w.end()); };
    return out << r.row << " " << narrow(r.size) << " / " << narrow(r.count) << " / " << narrow(r.status);
}

// Plays the window: records what the run shows and pumps through a hook of the test.
class Recorder : public fixture::RecordingHost {
public:
    explicit Recorder(std::vector<CleanupCategory>& categories) : categories_(categories) {}

    analysis::CategorySteps Steps() {
        return {
            .scanCategory = [this](CleanupCategory& c,
                                   analysis::CapturedFiles& captured) { analysis::ScanCategory(c, *this, captured); },
            .updateCategoryRow =
                [this](int row, const std::wstring& status) {
                    const CleanupCategory& c = categories_[row];
                    rows.push_back({row, FormatSize(c.TotalBytes), std::to_wstring(c.FileCount), status});
                    analysedWhenShown.push_back(c.Analysed);
                },
        };
    }
    void Run() { analysis::RunAnalysis(categories_, *this, Steps(), totals); }

    std::vector<Row> rows;
    // Per shown row: whether its record was marked analysed when the row was shown.
    std::vector<bool> analysedWhenShown;
    AnalysisTotals totals;

private:
    std::vector<CleanupCategory>& categories_;
};

// A recycle bin that reports a fixed content, and remembers the record size it was asked with.
void FakeRecycleBin(fixture::Hooks& overrides, HRESULT result, std::int64_t bytes, std::int64_t items,
                    DWORD* askedSize = nullptr) {
    overrides.Install<win::hook::QueryRecycleBin>([=](SHQUERYRBINFO& info) -> std::optional<HRESULT> {
        if (askedSize) *askedSize = info.cbSize;
        info.i64Size = bytes;
        info.i64NumItems = items;
        return result;
    });
}

// A profile with something in most places: plain temp files, a read-only one, empty and absent folders,
// a Chrome profile with only its disk cache, and the thumbnail databases.
class AnalysisRun : public ::testing::Test {
protected:
    void SetUp() override {
        profile.tree.File(L"Local\\Temp\\a.tmp", 1000);
        profile.tree.File(L"Local\\Temp\\sub\\empty.tmp", 0);
        readOnly = profile.tree.File(L"Windows\\Temp\\locked.tmp", 10, FILE_ATTRIBUTE_READONLY);
        profile.tree.File(L"Windows\\Temp\\b.tmp", 24);
        profile.tree.Folder(L"ProgramData\\Microsoft\\Windows\\WER");
        profile.tree.File(L"Local\\Google\\Chrome\\User Data\\Default\\Cache\\data_1", 2048);
        profile.tree.File(L"Local\\Microsoft\\Windows\\Explorer\\thumbcache_32.db", 4096);
        profile.tree.File(L"Local\\Microsoft\\Windows\\Explorer\\other.db", 7);
    }
    void TearDown() override { fixture::SetAttributes(readOnly, FILE_ATTRIBUTE_NORMAL); }

    // Builds the catalogue of the profile and runs the analysis over it.
    void Run() {
        categories = analysis::BuildCategoryList(analysis::ReadCatalogueBases());
        recorder.Run();
    }

    fixture::Profile profile;
    std::wstring readOnly;
    fixture::Hooks overrides;
    std::vector<CleanupCategory> categories;
    Recorder recorder{categories};
};

TEST_F(AnalysisRun, ShowsEveryCategoryWithItsRowDetailsAndTheFinalStatus) {
    DWORD askedSize = 0;
    FakeRecycleBin(overrides, S_OK, 3 * 1024 * 1024, 5, &askedSize);
    Run();
    ASSERT_EQ(categories.size(), 11u);

    const std::vector<Row> expected = {
        {0, L"1000 B", L"2", L"Analysiert"},   {1, L"24 B", L"1", L"Teilweise / nicht erreichbar"},
        {2, L"3,00 MB", L"5", L"Analysiert"},  {3, L"0 B", L"0", L"Nicht vorhanden"},
        {4, L"0 B", L"0", L"Analysiert"},      {5, L"0 B", L"0", L"Nicht vorhanden"},
        {6, L"2,00 KB", L"1", L"Analysiert"},  {7, L"0 B", L"0", L"Nicht vorhanden"},
        {8, L"0 B", L"0", L"Nicht vorhanden"}, {9, L"0 B", L"0", L"Nicht vorhanden"},
        {10, L"4,00 KB", L"1", L"Analysiert"},
    };
    EXPECT_EQ(recorder.rows, expected);
    EXPECT_EQ(askedSize, 24u);
    EXPECT_EQ(recorder.progress, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(recorder.statuses.front(), L"Analysiere: Benutzer: temporäre Dateien");
    EXPECT_EQ(recorder.statuses.back(), L"Analysiere: Miniaturansichten-Cache");

    const std::wstring& local = profile.local;
    const std::vector<std::wstring> head = {
        L"Benutzer: temporäre Dateien: 1000 B / 2 Einträge",
        L"  " + local + L"\\Temp",
        L"Windows: temporäre Dateien: 24 B / 1 Einträge",
        L"  " + profile.windows + L"\\Temp",
        L"  Nicht vollständig lesbar; übersprungen: 1",
        L"Papierkorb: 3,00 MB / 5 Einträge",
        L"  Papierkorb aller Laufwerke",
        L"Windows-Fehlerberichte (Benutzer): 0 B / 0 Einträge",
        L"  " + local + L"\\Microsoft\\Windows\\WER",
    };
    ASSERT_GE(recorder.details.size(), head.size());
    EXPECT_EQ(std::vector<std::wstring>(recorder.details.begin(), recorder.details.begin() + head.size()), head);
    EXPECT_EQ(recorder.details.size(), 2 * 11u + 1) << "a third line only for the incomplete category";
    EXPECT_EQ(recorder.details.back(), L"  " + local + L"\\Microsoft\\Windows\\Explorer");

    EXPECT_EQ(recorder.totals.bytes, 1000u + 24 + 3 * 1024 * 1024 + 2048 + 4096);
    EXPECT_TRUE(recorder.totals.someIncomplete);
    EXPECT_EQ(analysis::FinalStatusText(false, recorder.totals), L"Analyse beendet. Erfasst: 3,01 MB (teilweise)");
    EXPECT_TRUE(categories[kRecycleBin].Files.empty());
}

TEST_F(AnalysisRun, MissingRootsLeaveTheFinalStatusWhole) {
    fixture::SetAttributes(readOnly, FILE_ATTRIBUTE_NORMAL);
    FakeRecycleBin(overrides, S_OK, 0, 0);
    Run();
    EXPECT_FALSE(recorder.totals.someIncomplete);
    EXPECT_EQ(analysis::FinalStatusText(false, recorder.totals), L"Analyse beendet. Erfasst: 7,01 KB");
    EXPECT_EQ(recorder.details.size(), 2 * 11u);
}

// As for a service, whose temporary folder is the Windows one: two categories share a root. Its files are
// captured by the first; the second counts each as a skip of its own, and the totals count them once.
TEST_F(AnalysisRun, FolderOfTwoCategoriesIsCapturedOnceAndCountedOnce) {
    overrides.Install<win::hook::WindowsDirectory>(
        [local = profile.local]() -> std::optional<std::wstring> { return local; });
    FakeRecycleBin(overrides, S_OK, 0, 0);
    Run();
    ASSERT_EQ(categories[1].Path, categories[0].Path);

    EXPECT_EQ(recorder.rows[0], (Row{0, L"1000 B", L"2", L"Analysiert"}));
    EXPECT_EQ(recorder.rows[1], (Row{1, L"0 B", L"0", L"Teilweise / nicht erreichbar"}));
    const CleanupCategory& second = categories[1];
    EXPECT_TRUE(second.Files.empty());
    ASSERT_EQ(second.Skipped.size(), 2u);
    for (size_t i = 0; i < second.Skipped.size(); ++i) {
        EXPECT_EQ(records::SkipReasonText(second.Skipped[i]), L"bereits erfasst");
        EXPECT_EQ(second.Skipped[i].Size, records::LogicalSize(categories[0].Files[i].Info));
    }
    EXPECT_EQ(second.SkippedCount, 2u);
    EXPECT_EQ(recorder.totals.bytes, 1000u + 2048 + 4096);
    EXPECT_EQ(analysis::FinalStatusText(false, recorder.totals), L"Analyse beendet. Erfasst: 6,98 KB (teilweise)");
}

TEST_F(AnalysisRun, CancelSeenBeforeTheFourthCategoryLeavesItAndTheRestUntouched) {
    FakeRecycleBin(overrides, S_OK, 100, 1);
    recorder.onPump = [&] {
        if (recorder.statuses.back() == L"Analysiere: Windows-Fehlerberichte (Benutzer)") recorder.cancel = true;
    };
    Run();
    ASSERT_EQ(recorder.rows.size(), 3u);
    EXPECT_EQ(recorder.rows.back(), (Row{2, L"100 B", L"1", L"Analysiert"}));
    EXPECT_EQ(recorder.progress.back(), 3);
    EXPECT_EQ(recorder.statuses.size(), 4u);
    EXPECT_EQ(recorder.details.size(), 7u);
    EXPECT_EQ(analysis::FinalStatusText(true, recorder.totals), L"Abgebrochen. Erfasst: 1,10 KB (teilweise)");
    for (size_t i = 3; i < categories.size(); ++i)
        EXPECT_EQ(categories[i].FileCount, 0u) << i;
}

// The window shows a row's figures from its record once the record is marked analysed: the mark comes before
// the row, and a record the run never examined keeps none.
TEST_F(AnalysisRun, EveryRecordIsMarkedAnalysedBeforeItsRowIsShownAndNoneAfterTheCancel) {
    FakeRecycleBin(overrides, S_OK, 100, 1);
    recorder.onPump = [&] {
        if (recorder.statuses.back() == L"Analysiere: Windows-Fehlerberichte (Benutzer)") recorder.cancel = true;
    };
    Run();
    EXPECT_EQ(recorder.analysedWhenShown, (std::vector<bool>{true, true, true}));
    for (size_t i = 0; i < categories.size(); ++i)
        EXPECT_EQ(categories[i].Analysed, i < 3) << i;
}

TEST_F(AnalysisRun, CancelDuringAScanMarksThatCategoryAndExaminesNoOther) {
    profile.tree.Files(L"Local\\Temp", 130, 1);
    bool queried = false;
    overrides.Install<win::hook::QueryRecycleBin>([&](SHQUERYRBINFO&) -> std::optional<HRESULT> {
        queried = true;
        return std::nullopt;
    });
    int pumps = 0;
    recorder.onPump = [&] {
        if (++pumps == 2) recorder.cancel = true; // the first pump comes before the scan, the second after 128 entries
    };
    Run();
    ASSERT_EQ(recorder.rows.size(), 1u);
    EXPECT_EQ(recorder.rows[0].status, L"Abgebrochen");
    // 128 classified entries of the 132 in the folder; "sub" may be among them.
    EXPECT_GE(categories[0].FileCount, 127u);
    EXPECT_LE(categories[0].FileCount, 128u);
    EXPECT_EQ(recorder.totals.bytes, categories[0].TotalBytes);
    EXPECT_FALSE(queried);
    EXPECT_EQ(recorder.statuses.size(), 1u);
}

TEST_F(AnalysisRun, FailedRecycleBinQueryMarksOnlyThatCategoryIncomplete) {
    fixture::SetAttributes(readOnly, FILE_ATTRIBUTE_NORMAL);
    FakeRecycleBin(overrides, E_FAIL, 999, 9);
    Run();
    const CleanupCategory& bin = categories[kRecycleBin];
    EXPECT_TRUE(bin.Incomplete);
    EXPECT_FALSE(bin.Missing);
    EXPECT_EQ(bin.TotalBytes + bin.FileCount + bin.SkippedCount, 0u);
    EXPECT_EQ(recorder.rows[2], (Row{2, L"0 B", L"0", L"Teilweise / nicht erreichbar"}));
    EXPECT_EQ(analysis::DetailsLines(bin),
              (std::vector<std::wstring>{L"Papierkorb: 0 B / 0 Einträge", L"  Papierkorb aller Laufwerke",
                                         L"  Nicht vollständig lesbar; übersprungen: 0"}));
    EXPECT_TRUE(recorder.totals.someIncomplete);
}

// The kind decides, not the place: a recycle bin's record is queried wherever it stands, and a folder's
// record in the third place is scanned.
TEST(AnalysisKinds, TheRecycleBinIsQueriedWhereverItStandsAndAFolderInTheThirdPlaceIsScanned) {
    fixture::TempTree tree;
    tree.File(L"third\\a.tmp", 10);
    fixture::Hooks overrides;
    FakeRecycleBin(overrides, S_OK, 4096, 2);
    std::vector<CleanupCategory> categories = {analysis::NewCategory(L"Papierkorb", L""),
                                               analysis::NewCategory(L"zweite", tree.Folder(L"second")),
                                               analysis::NewCategory(L"dritte", tree.Folder(L"third"))};
    categories[0].Kind = records::CategoryKind::RecycleBin;
    Recorder recorder{categories};

    recorder.Run();

    EXPECT_EQ(categories[0].TotalBytes, 4096u);
    EXPECT_EQ(categories[0].FileCount, 2u);
    EXPECT_EQ(analysis::DetailsLines(categories[0])[1], L"  Papierkorb aller Laufwerke");
    ASSERT_EQ(categories[2].Files.size(), 1u);
    EXPECT_EQ(categories[2].Files[0].Path, tree.Path(L"third\\a.tmp"));
    EXPECT_EQ(analysis::DetailsLines(categories[2])[1], L"  " + tree.Path(L"third"));
}

TEST(AnalysisDetails, EmptyRootGivesABareIndentAndTheIncompleteLine) {
    CleanupCategory category = analysis::NewCategory(L"DirectX: Shader-Cache", L"");
    fixture::RecordingHost host;
    analysis::ScanCategory(category, host);
    EXPECT_EQ(analysis::DetailsLines(category),
              (std::vector<std::wstring>{L"DirectX: Shader-Cache: 0 B / 0 Einträge", L"  ",
                                         L"  Nicht vollständig lesbar; übersprungen: 0"}));
    EXPECT_EQ(analysis::StatusWord(category, false), L"Teilweise / nicht erreichbar");
}

// Moves files into this test executable's own recycle bin, as Explorer's delete does.
bool MoveToRecycleBin(const std::wstring& path) {
    std::wstring from = path + L'\0'; // the list ends with a second terminator
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    return ::SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted;
}

TEST(RecycleBinQuery, ReportsWhatWasMovedToTheRecycleBin) {
    fixture::TempTree tree;
    CleanupCategory before = analysis::NewCategory(L"Papierkorb", L"");
    analysis::QueryRecycleBinCategory(before);

    ASSERT_TRUE(MoveToRecycleBin(tree.File(L"one.tmp", 300)));
    ASSERT_TRUE(MoveToRecycleBin(tree.File(L"two.tmp", 700)));
    CleanupCategory after = analysis::NewCategory(L"Papierkorb", L"");
    analysis::QueryRecycleBinCategory(after);
    EXPECT_FALSE(after.Incomplete);
    EXPECT_EQ(after.FileCount - (before.Incomplete ? 0 : before.FileCount), 2u);
    EXPECT_EQ(after.TotalBytes - (before.Incomplete ? 0 : before.TotalBytes), 1000u);
    EXPECT_TRUE(after.Files.empty());
}

struct SelectionCase {
    const char* label;
    bool complete, busy;
    std::vector<bool> ticks;
    std::uint64_t bytes;
    bool selected;
};

TEST(SelectionSummary, CountsTickedRowsWithFilesOnlyAfterACompleteAnalysisAndWhileIdle) {
    std::vector<CleanupCategory> categories(3);
    categories[0].TotalBytes = 1000, categories[0].FileCount = 2;
    categories[1].TotalBytes = 0, categories[1].FileCount = 0;
    categories[2].TotalBytes = 500, categories[2].FileCount = 0; // a recycle bin that reports bytes only
    const SelectionCase cases[] = {
        {"nothing ticked", true, false, {false, false, false}, 0, false},
        {"row with files", true, false, {true, false, false}, 1000, true},
        {"rows without files", true, false, {false, true, true}, 0, false},
        {"all rows", true, false, {true, true, true}, 1000, true},
        {"analysis incomplete", false, false, {true, true, true}, 0, false},
        {"busy", true, true, {true, true, true}, 0, false},
    };
    for (const SelectionCase& c : cases) {
        analysis::SelectionTotal total = analysis::SummariseSelection(
            categories, [&](int row) { return c.ticks[row]; }, c.complete, c.busy);
        EXPECT_EQ(total.bytes, c.bytes) << c.label;
        EXPECT_EQ(total.somethingSelected, c.selected) << c.label;
    }
    fixture::ScopedFormatSettings comma(fixture::kGermanFormat);
    EXPECT_EQ(analysis::SelectionText({1536, true}), L"Ausgewählt: 1,50 KB");
    EXPECT_EQ(analysis::SelectionText({}), L"Ausgewählt: 0 B");
}

} // namespace
