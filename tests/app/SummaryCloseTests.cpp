// Closing the window while the cleanup's summary box is open: the window goes, and nothing more runs.
#include "FormHarness.h"

#include "analysis/ProfileFixture.h"
#include "fs/WinOps.h"

#include <gtest/gtest.h>

TEST(SummaryClose, ClosingWhileTheSummaryIsShownEndsWithoutTheNewAnalysis) {
    fixture::Profile profile;
    const std::wstring file = profile.tree.File(L"Local\\Temp\\a.tmp", 1000);
    win::ScopedOverrides overrides;
    int recycleBinQueries = 0;
    overrides->queryRecycleBin = [&](SHQUERYRBINFO& info) -> std::optional<HRESULT> {
        ++recycleBinQueries;
        info.i64Size = 0;
        info.i64NumItems = 0;
        return S_OK;
    };
    overrides->emptyRecycleBin = [](HWND, DWORD) -> std::optional<HRESULT> { return S_OK; };
    FormHarness h;
    TForm1& f = h.Form();
    ASSERT_TRUE(FormHarness::Click(f.ScanButton));
    ASSERT_TRUE(Peer::AnalysisComplete(f));
    ASSERT_EQ(recycleBinQueries, 1);
    FormHarness::Tick(f.Results, 0, true);
    bool closedDuringSummary = false;
    h.onBox = [&](const ui::MessageBoxRequest& box) {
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
