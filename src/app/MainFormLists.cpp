// The result lists' actions, done by the lists' parts: the finder list's sort, open, copy and save
// (app/HitList), and the category rows' windows of what an analysis captured and skipped (app/CategoryRows).
// None of them acts while an operation runs.
#include "app/MainForm.h"

void TForm1::LargeResultsColumnClick(int column) {
    FHitList.ColumnClick(column);
}

void TForm1::LargeResultsContextMenu(int row, POINT at) {
    FHitList.ContextMenu(row, at);
}

void TForm1::CopyPathClick() {
    FHitList.CopyPath();
}

void TForm1::SaveListClick() {
    FHitList.SaveList();
}

void TForm1::ResultsContextMenu(int row, POINT at) {
    FCategoryRows.ContextMenu(row, at);
}

void TForm1::ShowCapturedFiles(int row) {
    FCategoryRows.ShowCaptured(row);
}

void TForm1::ShowSkippedEntries(int row) {
    FCategoryRows.ShowSkipped(row);
}

void TForm1::ShowFolderSizes() {
    FHitList.ShowFolderSizes();
}
