#include "app/MainForm.h"

// Placeholders until the analysis run is written: the window shows no rows.

void TForm1::BuildCatalogue() {}

void TForm1::AddCategory(const std::wstring& name, const std::wstring& path) {}

void TForm1::AddBrowserCacheCategories(const std::wstring& browserName, const std::wstring& userDataRoot) {}

void TForm1::ScanCategory(CleanupCategory& category) {}

void TForm1::ScanClick() {}

void TForm1::UpdateCategoryRow(int row, const std::wstring& status) {}

void TForm1::UpdateSelectionSummary() {}

void TForm1::SelectionChanged() {}

void TForm1::AllButtonClick() {}

void TForm1::NoneButtonClick() {}
