#include "app/MainForm.h"

#include "analysis/AnalysisRun.h"
#include "analysis/Catalogue.h"
#include "analysis/CategoryScanner.h"
#include "fs/FormatSize.h"
#include "ui/Application.h"
#include "ui/Exception.h"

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
    Results.Add(name, {L"--", L"--", L"Bereit"});
}

void TForm1::AddBrowserCacheCategories(const std::wstring& browserName, const std::wstring& userDataRoot) {
    analysis::AddBrowserCacheCategories(browserName, userDataRoot, CategoryAdder());
}

void TForm1::ScanCategory(CleanupCategory& category) {
    analysis::ScanCategory(
        category, [] { ui::App().ProcessMessages(); }, FCancelRequested);
}

void TForm1::ScanClick() {
    if (FBusy) return;
    ui::FocusReturn focus(*this);
    BeginAnalysis();
    try {
        RunAnalysisSteps();
    } catch (const Exception& error) {
        StatusLabel.SetCaption(L"Analysefehler: " + error.Message());
    } catch (...) {
        StatusLabel.SetCaption(L"Unbekannter Analysefehler.");
    }
    EndAnalysis();
}

void TForm1::BeginAnalysis() {
    AllButton.SetEnabled(false);
    NoneButton.SetEnabled(false);
    AdminButton.SetEnabled(false);
    FAnalysisComplete = false;
    FBusy = true;
    FCancelRequested = false;
    CleanButton.SetEnabled(false);
    Results.SetEnabled(false);
    Progress.SetPosition(0);
    ScanButton.SetEnabled(false);
    CancelButton.SetEnabled(true);
    DetailsButton.SetEnabled(false);
}

void TForm1::RunAnalysisSteps() {
    BuildCatalogue();
    DetailsMemo.Clear();
    UpdateDriveSummary();
    Progress.SetMax(static_cast<int>(FCategories.size()));

    const analysis::AnalysisRunSteps steps{
        .setStatus = [this](const std::wstring& text) { StatusLabel.SetCaption(text); },
        .processMessages = [] { ui::App().ProcessMessages(); },
        .scanCategory = [this](CleanupCategory& category) { ScanCategory(category); },
        .setProgress = [this](int position) { Progress.SetPosition(position); },
        .updateCategoryRow = [this](int row, const std::wstring& status) { UpdateCategoryRow(row, status); },
        .appendDetail = [this](const std::wstring& line) { DetailsMemo.AddLine(line); },
    };
    analysis::AnalysisTotals totals;
    analysis::RunAnalysis(FCategories, FCancelRequested, steps, totals);
    FAnalysisComplete = !FCancelRequested;
    StatusLabel.SetCaption(analysis::FinalStatusText(FCancelRequested, totals));
}

void TForm1::EndAnalysis() {
    FBusy = false;
    ScanButton.SetEnabled(true);
    CancelButton.SetEnabled(false);
    DetailsButton.SetEnabled(true);
    Results.SetEnabled(true);
    UpdateSelectionSummary();
}

void TForm1::UpdateCategoryRow(int row, const std::wstring& status) {
    const CleanupCategory& category = FCategories[row];
    Results.SetSubItem(row, 0, FormatSize(category.TotalBytes));
    Results.SetSubItem(row, 1, analysis::DecimalText(category.FileCount));
    Results.SetSubItem(row, 2, status);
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
