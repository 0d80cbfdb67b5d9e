#include "app/MainForm.h"

#include "cleanup/CleanupRun.h"
#include "ui/Application.h"

namespace {

constexpr wchar_t kConfirmCaption[] = L"Bereinigung bestätigen";
// Yes and No, warning icon, No as the default button.
constexpr UINT kConfirmFlags = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;

// The window as the deletion loop sees it: status, details, progress, pumping and the cancel flag.
class FormCleanupHost : public CleanupHost {
public:
    FormCleanupHost(TForm1& form, const bool& cancelRequested) : form_(form), cancelRequested_(cancelRequested) {}

    bool CancelRequested() override { return cancelRequested_; }
    void PumpMessages() override { ui::App().ProcessMessages(); }
    void ShowProgress(int position) override { form_.Progress.SetPosition(position); }
    void ShowStatus(const std::wstring& text) override { form_.StatusLabel.SetCaption(text); }
    void AddDetailsLine(const std::wstring& line) override { form_.DetailsMemo.AddLine(line); }
    HWND Owner() override { return form_.Handle(); }

private:
    TForm1& form_;
    const bool& cancelRequested_; // read at every check: a pump may set it
};

} // namespace

void TForm1::CleanClick() {
    if (!FAnalysisComplete || FBusy) return;
    if (FCategories.empty()) return;
    const CleanupSelection selection = SelectForCleanup(FCategories, TickedRows());
    if (selection.rows.empty()) return;
    if (ui::App().MessageBox(selection.confirmation, kConfirmCaption, kConfirmFlags) != IDYES) return;

    ui::FocusReturn focus(*this);
    BeginCleanup();
    FormCleanupHost host(*this, FCancelRequested);
    const CleanupOutcome outcome = DeleteSelected(FCategories, selection, host);
    const std::wstring summary = WithLogLine(ComposeCleanupSummary(outcome, FCancelRequested));
    EndCleanup();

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

void TForm1::BeginCleanup() {
    FAnalysisComplete = false;
    FBusy = true;
    FCancelRequested = false;
    AllButton.SetEnabled(false);
    NoneButton.SetEnabled(false);
    AdminButton.SetEnabled(false);
    Results.SetEnabled(false);
    ScanButton.SetEnabled(false);
    CleanButton.SetEnabled(false);
    CancelButton.SetEnabled(true);
    DetailsButton.SetEnabled(false);
    Progress.SetMax(100);
    Progress.SetPosition(0);
}

void TForm1::EndCleanup() {
    FBusy = false;
    Results.SetEnabled(true);
    ScanButton.SetEnabled(true);
    CancelButton.SetEnabled(false);
    DetailsButton.SetEnabled(true);
    UpdateDriveSummary();
    UpdateSelectionSummary();
}
