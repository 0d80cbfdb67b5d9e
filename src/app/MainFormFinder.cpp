#include "app/MainForm.h"

#include "finder/FinderChoices.h"
#include "finder/LargeFileSearch.h"
#include "finder/OpenLocation.h"
#include "fs/FormatSize.h"
#include "fs/SafePath.h"
#include "ui/Application.h"
#include "ui/Exception.h"

#include <new>

namespace {

constexpr wchar_t kDriveUnreachable[] = L"Laufwerk nicht erreichbar.";
constexpr wchar_t kSearchRunning[] = L"Suche läuft ...";
// An error that brings no message of its own.
constexpr wchar_t kUnknownSearchError[] = L"Unbekannter Fehler.";

void ListHits(ui::ListView& list, const std::vector<finder::LargeFileHit>& hits) {
    ui::ListUpdate update(list);
    for (const finder::LargeFileHit& hit : hits)
        list.Add(FormatSize(hit.Size), {finder::FileNameOf(hit.Path), hit.Path});
}

} // namespace

void TForm1::FillFinderChoices() {
    for (const std::wstring& root : finder::FixedDriveRoots())
        DriveBox.AddItem(root);
    if (DriveBox.Count() > 0) DriveBox.SetItemIndex(0);
    for (const wchar_t* text : finder::kLimitTexts)
        LimitBox.AddItem(text);
    LimitBox.SetItemIndex(finder::kDefaultLimitIndex);
}

void TForm1::FindClick() {
    if (FBusy) return;
    if (DriveBox.ItemIndex() < 0) return;
    const std::optional<std::uint64_t> threshold = finder::ThresholdForLimitIndex(LimitBox.ItemIndex());
    if (!threshold) return;
    const std::wstring root = DriveBox.SelectedText();
    if (root.size() != 3 || !IsSafeDriveRootOrDirectory(root)) {
        ui::ShowMessage(kDriveUnreachable);
        return;
    }

    ui::FocusReturn focus(*this);
    BeginSearch();
    finder::SearchState state;
    std::wstring searchError;
    try {
        LargeResults.Clear();
        FindStatus.SetCaption(kSearchRunning);
        const finder::SearchHooks hooks{
            .processMessages = [] { ui::App().ProcessMessages(); },
            .showProgress = [this](const std::wstring& progress) { FindStatus.SetCaption(progress); },
        };
        finder::SearchLargeFiles(root, *threshold, hooks, FCancelRequested, state);
        finder::SortLargestFirst(state.Hits);
        ListHits(LargeResults, state.Hits);
    } catch (const Exception& error) {
        searchError = error.Message().empty() ? kUnknownSearchError : error.Message();
    } catch (const std::bad_alloc&) {
        searchError = L"Nicht genügend Arbeitsspeicher.";
    } catch (...) {
        searchError = kUnknownSearchError;
    }
    FindStatus.SetCaption(finder::SearchSummary(state, FCancelRequested, searchError));
    EndSearch();
}

void TForm1::BeginSearch() {
    FBusy = true;
    FCancelRequested = false;
    SetSearchControls(true);
}

void TForm1::EndSearch() {
    // Only the busy flag: a cancel request stays visible until the next operation starts.
    FBusy = false;
    SetSearchControls(false);
}

// While searching only the cancel button is enabled; the order is the same both ways.
void TForm1::SetSearchControls(bool searching) {
    FindButton.SetEnabled(!searching);
    FindCancelButton.SetEnabled(searching);
    OpenFolderButton.SetEnabled(!searching);
    DriveBox.SetEnabled(!searching);
    LimitBox.SetEnabled(!searching);
}

void TForm1::FindCancelClick() {
    FCancelRequested = true;
    FindCancelButton.SetEnabled(false);
}

void TForm1::OpenFolderClick() {
    if (FBusy) return;
    const int row = LargeResults.SelectedIndex();
    if (row < 0 || LargeResults.SubItemCount(row) < 2) {
        ui::ShowMessage(L"Bitte zuerst eine Datei auswählen.");
        return;
    }
    switch (finder::OpenHitFolder(Handle(), LargeResults.SubItem(row, 1))) {
    case finder::OpenFolderOutcome::Unsafe:
        ui::ShowMessage(L"Ordner nicht mehr sicher erreichbar.");
        break;
    case finder::OpenFolderOutcome::ShellFailed:
        ui::ShowMessage(L"Ordner konnte nicht geöffnet werden.");
        break;
    case finder::OpenFolderOutcome::Opened:
        break;
    }
}
