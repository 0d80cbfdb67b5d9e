#pragma once
// The analysis run over the whole catalogue and the selection total, free of controls: the window hands
// in what it shows and how it pumps messages.
#include "analysis/CapturedFiles.h"
#include "core/OperationHost.h"
#include "records/CleanupCategory.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace analysis {

// The bytes captured so far (recycle bin included) and whether any category was left incomplete.
struct AnalysisTotals {
    std::uint64_t bytes = 0;
    bool someIncomplete = false;
};

// The window's own part of each category: examining it (the scanner, through the window, with the files the run
// has captured so far) and showing its row.
struct CategorySteps {
    std::function<void(records::CleanupCategory& category, CapturedFiles& captured)> scanCategory;
    std::function<void(int row, const std::wstring& statusWord)> updateCategoryRow;
};

// Examines every category in order (the recycle bin through its query) until done or cancelled, and captures
// no file twice across them; each examined record is marked Analysed before its row is shown. totals
// accumulates as it goes, so a caller that catches an error still holds the figures so far.
void RunAnalysis(std::vector<records::CleanupCategory>& categories, core::OperationHost& host,
                 const CategorySteps& steps, AnalysisTotals& totals);

// Fills the recycle-bin record from the query over all drives; a failed query only marks it incomplete.
void QueryRecycleBinCategory(records::CleanupCategory& category);

// "Abgebrochen", "Nicht vorhanden", "Teilweise / nicht erreichbar" or "Analysiert", first match wins.
std::wstring StatusWord(const records::CleanupCategory& category, bool cancelRequested);

// The two or three details lines of the category.
std::vector<std::wstring> DetailsLines(const records::CleanupCategory& category);

// "Analyse beendet. Erfasst: ..." or "Abgebrochen. Erfasst: ...", " (teilweise)" when something was incomplete.
std::wstring FinalStatusText(bool cancelRequested, const AnalysisTotals& totals);

std::wstring ScanningText(const records::CleanupCategory& category);

struct SelectionTotal {
    std::uint64_t bytes = 0;
    bool somethingSelected = false;
};
// Ticked rows count only after a complete analysis and while idle, and only when they hold files.
SelectionTotal SummariseSelection(const std::vector<records::CleanupCategory>& categories,
                                  const std::function<bool(int row)>& ticked, bool analysisComplete, bool busy);
std::wstring SelectionText(const SelectionTotal& selection);

} // namespace analysis
