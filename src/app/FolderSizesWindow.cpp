#include "app/FolderSizesWindow.h"

#include "finder/FolderExport.h"
#include "finder/OpenLocation.h"
#include "fs/FormatSize.h"
#include "ui/Application.h"
#include "win/Dialogs.h"
#include "win/Shell.h"

namespace app {

namespace {

constexpr int kClientWidth = 760;
constexpr int kClientHeight = 540;

} // namespace

void TreemapPlaceholder::Create(ui::Container& parent, const ui::Bounds& at, unsigned anchors) {
    CreateChild(parent, {.className = L"STATIC", .style = SS_ETCHEDFRAME, .bounds = at, .anchors = anchors});
}

std::wstring FolderSizesStatus(const finder::FolderTree& tree) {
    if (tree.Empty()) return L"Ordner: 0";
    const finder::FolderNode& start = tree.Folder(0);
    return L"Ordner: " + fs::DecimalText(tree.FolderCount()) + L" | Größe: " + fs::FormatSize(start.TotalBytes) +
           L" | Dateien: " + fs::DecimalText(start.TotalFiles);
}

FolderSizesWindow::FolderSizesWindow(HWND owner, const finder::FolderTree& tree, std::wstring& exportFolder)
    : owner_(owner), tree_(tree), exportFolder_(exportFolder), table_(tree) {
    CreateForm({.className = L"TFolderSizesWindow",
                .caption = L"Ordnergrößen – " + (tree_.Empty() ? std::wstring() : std::wstring(tree_.NameOf(0))),
                .clientSize = SIZE{kClientWidth, kClientHeight},
                .minimumSize = SIZE{520, 420},
                .owner = owner});
    Folders.Create(*this, {.at = {8, 8, kClientWidth - 16, 300},
                           .anchors = ui::kAnchorLeft | ui::kAnchorTop | ui::kAnchorRight,
                           .virtualRows = true,
                           .treeRows = true,
                           .accessibleName = L"Ordner",
                           .tabOrder = 0});
    Folders.SetModel(table_);
    Folders.onColumnClick = [this](int column) { ColumnClick(column); };
    Folders.onChange = [this] { SelectionChanged(); };
    TreemapArea.Create(*this, {8, 316, kClientWidth - 16, 174}, ui::kAnchorLeft | ui::kAnchorRight | ui::kAnchorBottom);
    Status.Create(
        *this,
        {.at = {8, 506, 560, 18}, .anchors = ui::kAnchorLeft | ui::kAnchorBottom, .caption = FolderSizesStatus(tree_)});
    SaveButton.Create(*this, {.at = {kClientWidth - 188, 500, 180, 28},
                              .anchors = ui::kAnchorRight | ui::kAnchorBottom,
                              .caption = L"Ordnerliste speichern …",
                              .tabOrder = 2});
    SaveButton.onClick = [this] { SaveList(); };
}

void FolderSizesWindow::ColumnClick(int column) {
    // The selected folder stays selected, wherever the sort puts it among its siblings.
    const std::optional<finder::FolderIndex> selected = SelectedFolder();
    Folders.SortByColumn(column);
    if (!selected) return;
    const int row = table_.RowOf(*selected);
    Folders.SetSelectedIndex(row);
    Folders.ShowRow(row);
}

void FolderSizesWindow::SelectionChanged() {
    // The treemap, once it is here, shows the selected folder (SelectedFolder).
}

void FolderSizesWindow::ShowFolder(finder::FolderIndex folder) {
    const int row = table_.ShowFolder(folder);
    if (row < 0) return;
    Folders.SetRowCount(table_.RowCount());
    Folders.SetSelectedIndex(row);
    Folders.ShowRow(row);
}

std::optional<finder::FolderIndex> FolderSizesWindow::SelectedFolder() const {
    return table_.FolderAt(Folders.SelectedIndex());
}

void FolderSizesWindow::SaveList() {
    // The dialog opens in the user's documents, later where a list last went in this run.
    const std::wstring start = exportFolder_.empty() ? win::DocumentsFolder() : exportFolder_;
    const std::wstring target = win::AskSaveCsvPath(Handle(), finder::DefaultFolderExportFileName(), start);
    if (target.empty()) return;
    exportFolder_ = finder::HitFolder(target);
    const finder::ExportResult result = finder::ExportFolders(tree_, target);
    if (!result.Written) ui::ShowMessage(finder::ExportFailureMessage(target, result));
}

bool FolderSizesWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The owner comes back before this window goes, so that Windows activates the owner and no other program.
    if (message == WM_CLOSE && owner_) EnableWindow(owner_, TRUE);
    return Form::HandleMessage(message, wParam, lParam, result);
}

bool FolderSizesWindow::TranslateModal(MSG& message) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
        (message.hwnd == Handle() || IsChild(Handle(), message.hwnd))) {
        Close();
        return true;
    }
    return PreTranslateMessage(message);
}

void FolderSizesWindow::ShowModal() {
    if (owner_) EnableWindow(owner_, FALSE);
    Show();
    Folders.SetFocus();
    if (Folders.Count() > 0) Folders.SetSelectedIndex(0);
    ui::Guarded([this] { win::CallHook<WhileShown>(*this); });
    MSG message;
    while (!Closed()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam)); // the main loop ends too
            break;
        }
        if (got < 0) break;
        ui::Deliver(message, [this](MSG& m) { return TranslateModal(m); });
    }
    if (owner_) {
        EnableWindow(owner_, TRUE);
        SetActiveWindow(owner_);
    }
}

} // namespace app
