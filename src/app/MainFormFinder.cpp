#include "app/MainForm.h"

#include "app/RunningOperation.h"
#include "core/ErrorText.h"
#include "finder/FinderChoices.h"
#include "finder/LargeFileSearch.h"
#include "finder/OpenLocation.h"
#include "fs/SafePath.h"
#include "ui/Application.h"

using fs::IsSafeDriveRootOrDirectory;

namespace {

constexpr wchar_t kDriveUnreachable[] = L"Laufwerk nicht erreichbar.";
constexpr wchar_t kSearchRunning[] = L"Suche läuft ...";
// The message alone: the summary puts "Suchfehler: " before it.
constexpr core::ErrorWording kSearchError{.prefix = L"",
                                          .unknown = L"Unbekannter Fehler.",
                                          .emptyMessageIsUnknown = true,
                                          .outOfMemory = L"Nicht genügend Arbeitsspeicher."};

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
    RunningOperation search(*this, Operation::Search);
    // The hits stay with the window as the rows of the list; every search starts again largest first.
    finder::SearchState& state = FLastSearch;
    std::wstring searchError;
    bool listed = false;
    try {
        LargeResults.Clear();
        state = {};
        FHitList.NewSearch();
        FindStatus.SetCaption(kSearchRunning);
        finder::SearchLargeFiles(root, *threshold, search, state);
        finder::SortLargestFirst(state.Hits);
        ShowHits();
        listed = true;
    } catch (...) {
        searchError = core::CurrentErrorText(kSearchError);
    }
    win::CallHook<BeforeSummary>();
    FindStatus.SetCaption(finder::SearchSummary(state, search.CancelRequested(), searchError));
    // Hits that were never listed are not the list's rows (the summary has counted them).
    if (!listed) state.Hits.clear();
    FHitList.SearchEnded();
    search.Finish();
}

void TForm1::ShowHits() {
    FHitList.ShowHits();
}

void TForm1::FindCancelClick() {
    FCancelRequested = true;
    FindCancelButton.SetEnabled(false);
}

void TForm1::OpenFolderClick() {
    if (FBusy) return;
    const std::wstring path = FHitList.SelectedPath();
    if (path.empty()) {
        ui::ShowMessage(L"Bitte zuerst eine Datei auswählen.");
        return;
    }
    const std::wstring failure = finder::OpenFolderFailureMessage(finder::OpenHitFolder(Handle(), path));
    if (!failure.empty()) ui::ShowMessage(failure);
}
