#include "app/MainForm.h"

#include "app/RunningOperation.h"
#include "cleanup/CleanupRun.h"
#include "ui/Application.h"

using cleanup::CleanupOutcome;
using cleanup::CleanupSelection;
using cleanup::ComposeCleanupSummary;
using cleanup::DeleteSelected;
using cleanup::SelectForCleanup;
using cleanup::WithLogLine;

namespace {

constexpr wchar_t kConfirmCaption[] = L"Bereinigung bestätigen";
// Yes and No, warning icon, No as the default button.
constexpr UINT kConfirmFlags = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;

} // namespace

void TForm1::CleanClick() {
    if (!FAnalysisComplete || FBusy) return;
    if (FCategories.empty()) return;
    const CleanupSelection selection = SelectForCleanup(FCategories, TickedRows());
    if (selection.rows.empty()) return;
    if (ui::App().MessageBox(selection.confirmation, kConfirmCaption, kConfirmFlags) != IDYES) return;

    ui::FocusReturn focus(*this);
    std::wstring summary;
    {
        RunningOperation cleanup(*this, Operation::Cleanup);
        Progress.SetMax(100);
        Progress.SetPosition(0);
        const CleanupOutcome outcome = DeleteSelected(FCategories, selection, cleanup);
        win::CallHook<BeforeSummary>();
        summary = WithLogLine(ComposeCleanupSummary(outcome, cleanup.CancelRequested()));
        cleanup.Finish();
    }

    ui::ShowMessage(summary);
    // Closed while the summary was shown: nothing more runs for a window that is gone.
    if (Closed()) return;
    ScanClick();
    // The summary stands below the new analysis, which cleared the details first.
    DetailsMemo.AddLine(L"--- Letzte Bereinigung ---");
    DetailsMemo.AddLine(summary);
}

std::vector<bool> TForm1::TickedRows() const {
    std::vector<bool> ticked(FCategories.size());
    for (size_t row = 0; row < ticked.size(); ++row)
        ticked[row] = Results.Checked(static_cast<int>(row));
    return ticked;
}
