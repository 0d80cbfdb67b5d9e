#include "app/MainForm.h"

#include "analysis/AnalysisRun.h"
#include "analysis/Catalogue.h"
#include "analysis/CategoryScanner.h"
#include "app/RunningOperation.h"
#include "core/ErrorText.h"
#include "ui/Application.h"

using records::CleanupCategory;

namespace {

constexpr core::ErrorWording kAnalysisError{.prefix = L"Analysefehler: ", .unknown = L"Unbekannter Analysefehler."};

} // namespace

void TForm1::BuildCatalogue() {
    ui::ListUpdate update(Results);
    FCategories.clear();
    Results.Clear();
    analysis::BuildCatalogue(analysis::ReadCatalogueBases(), CategoryAdder(),
                             [this](const std::wstring& browserName, const std::wstring& userDataRoot) {
                                 AddBrowserCacheCategories(browserName, userDataRoot);
                             });
}

std::function<CleanupCategory&(const std::wstring&, const std::wstring&)> TForm1::CategoryAdder() {
    return [this](const std::wstring& name, const std::wstring& path) -> CleanupCategory& {
        AddCategory(name, path);
        return FCategories.back();
    };
}

void TForm1::AddCategory(const std::wstring& name, const std::wstring& path) {
    // Record first, then its row: row i always shows record i.
    FCategories.push_back(analysis::NewCategory(name, path));
    FCategoryRows.AddRow();
}

void TForm1::AddBrowserCacheCategories(const std::wstring& browserName, const std::wstring& userDataRoot) {
    analysis::AddBrowserCacheCategories(browserName, userDataRoot, CategoryAdder());
}

// Only inside an analysis: the scanner pumps and asks for a cancel through the running operation.
void TForm1::ScanCategory(CleanupCategory& category, analysis::CapturedFiles& captured) {
    analysis::ScanCategory(category, *FOperation, captured);
}

void TForm1::ScanClick() {
    if (FBusy) return;
    ui::FocusReturn focus(*this);
    RunningOperation analysis(*this, Operation::Analysis);
    try {
        RunAnalysisSteps(analysis);
    } catch (...) {
        StatusLabel.SetCaption(core::CurrentErrorText(kAnalysisError));
    }
    analysis.Finish();
}

void TForm1::RunAnalysisSteps(core::OperationHost& host) {
    BuildCatalogue();
    DetailsMemo.Clear();
    UpdateDriveSummary();
    Progress.SetMax(static_cast<int>(FCategories.size()));

    const analysis::CategorySteps steps{
        .scanCategory = [this](CleanupCategory& category,
                               analysis::CapturedFiles& captured) { ScanCategory(category, captured); },
        .updateCategoryRow = [this](int row, const std::wstring& status) { UpdateCategoryRow(row, status); },
    };
    analysis::AnalysisTotals totals;
    analysis::RunAnalysis(FCategories, host, steps, totals);
    win::CallHook<BeforeSummary>();
    const bool cancelled = host.CancelRequested();
    FAnalysisComplete = !cancelled;
    StatusLabel.SetCaption(analysis::FinalStatusText(cancelled, totals));
}

void TForm1::UpdateCategoryRow(int row, const std::wstring& status) {
    FCategoryRows.ShowAnalysed(row, status);
}

void TForm1::UpdateSelectionSummary() {
    const analysis::SelectionTotal selection = analysis::SummariseSelection(
        FCategories, [this](int row) { return Results.Checked(row); }, FAnalysisComplete, FBusy);
    SelectionLabel.SetCaption(analysis::SelectionText(selection));
    const bool idleAfterAnalysis = FAnalysisComplete && !FBusy;
    CleanButton.SetEnabled(idleAfterAnalysis && selection.somethingSelected);
    AllButton.SetEnabled(idleAfterAnalysis);
    NoneButton.SetEnabled(idleAfterAnalysis);
    AdminButton.SetEnabled(!FBusy);
}

void TForm1::SelectionChanged() {
    UpdateSelectionSummary();
}

void TForm1::AllButtonClick() {
    if (!FAnalysisComplete || FBusy) return;
    SetAllTicks(true);
}

void TForm1::NoneButtonClick() {
    if (FBusy) return;
    SetAllTicks(false);
}

void TForm1::SetAllTicks(bool ticked) {
    for (int row = 0; row < Results.Count(); ++row)
        Results.SetChecked(row, ticked);
    UpdateSelectionSummary();
}
