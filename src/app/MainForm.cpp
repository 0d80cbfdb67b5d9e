#include "app/MainForm.h"

#include "app/DriveSummary.h"
#include "fs/WinOps.h"
#include "ui/Application.h"

namespace {

using ui::Bounds;

const unsigned kLeftTopRight = ui::kAnchorLeft | ui::kAnchorTop | ui::kAnchorRight;
const unsigned kTopRight = ui::kAnchorTop | ui::kAnchorRight;
const unsigned kLeftBottom = ui::kAnchorLeft | ui::kAnchorBottom;

const wchar_t kLegalNotice[] = L"Ordaxo 0.4 BETA\n"
                               L"Bereinigung erfolgt nach ausdrücklicher Freigabe und ist nicht rückgängig zu "
                               L"machen.\n"
                               L"Die angezeigten Größen sind logische Dateigrößen, keine garantierte "
                               L"Speicherfreigabe.\n"
                               L"Die Software befindet sich in Entwicklung.";

const wchar_t kAdminQuestion[] = L"Neue Instanz mit Administratorrechten starten? Danach erneut analysieren. Bei "
                                 L"Anmeldung mit einem anderen Konto werden dessen Benutzerordner verwendet.";

const COLORREF kTitleColour = RGB(0, 64, 128);

} // namespace

TForm1::TForm1() {
    CreateControls();
    BindEvents();
    BuildCatalogue();
    UpdateDriveSummary();
    FillFinderChoices();
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
    CreateForm({.className = L"TForm1",
                .caption = L"Ordaxo 0.4 BETA",
                .clientSize = SIZE{880, 745},
                .minimumSize = SIZE{896, 785}});
    TitleLabel.Create(
        *this, Bounds{24, 20}, L"ORDAXO",
        {.ownFont = {.face = L"Segoe UI", .height = -32, .bold = true}, .hasOwnFont = true, .colour = kTitleColour});
    SubLabel.Create(*this, Bounds{26, 65}, L"0.4 BETA  |  Analyse und kontrollierte Bereinigung");
    Pages.Create(*this, Bounds{8, 92, 864, 645}, ui::kAnchorAll, 0);
    CleanerTab.Create(Pages, L"Bereinigung");
    FinderTab.Create(Pages, L"Große Dateien");
    Pages.SetActivePage(0);
    CreateCleanerControls();
    CreateFinderControls();
}

void TForm1::CreateCleanerControls() {
    ui::Container& tab = CleanerTab;
    DiskLabel.Create(tab, Bounds{18, 11}, L"Systemlaufwerk", {.bold = true});
    Results.Create(tab, Bounds{16, 46, 824, 248}, kLeftTopRight, 0,
                   {{L"Kategorie", 320}, {L"Dateigröße", 125}, {L"Einträge", 105}, {L"Status", 260}},
                   {.checkBoxes = true});
    StatusLabel.Create(tab, Bounds{18, 307}, L"Bereit zur Analyse.", {.bold = true});
    SelectionLabel.Create(tab, Bounds{18, 327}, L"Ausgewählt: 0 B");
    AllButton.Create(tab, Bounds{16, 348, 200, 30}, ui::kAnchorDefault, L"Alle auswählen", 8);
    NoneButton.Create(tab, Bounds{234, 348, 160, 30}, ui::kAnchorDefault, L"Auswahl aufheben", 9);
    AdminButton.Create(tab, Bounds{630, 348, 210, 30}, ui::kAnchorDefault, L"Als Administrator starten", 10);
    ScanButton.Create(tab, Bounds{16, 385, 160, 38}, ui::kAnchorDefault, L"Analysieren", 1);
    CancelButton.Create(tab, Bounds{194, 385, 140, 38}, ui::kAnchorDefault, L"Abbrechen", 2);
    DetailsButton.Create(tab, Bounds{344, 385, 140, 38}, ui::kAnchorDefault, L"Details ein / aus", 3);
    CleanButton.Create(tab, Bounds{494, 385, 180, 38}, ui::kAnchorDefault, L"Bereinigen", 6);
    LegalButton.Create(tab, Bounds{700, 385, 140, 38}, kTopRight, L"Rechtliches", 4);
    Progress.Create(tab, Bounds{16, 427, 824, 10}, kLeftTopRight, 7);
    DetailsMemo.Create(tab, Bounds{16, 440, 824, 140}, ui::kAnchorAll, 5);
    AllButton.SetEnabled(false);
    NoneButton.SetEnabled(false);
    CancelButton.SetEnabled(false);
    CleanButton.SetEnabled(false);
}

void TForm1::CreateFinderControls() {
    ui::Container& tab = FinderTab;
    DriveCaption.Create(tab, Bounds{16, 12}, L"Laufwerk");
    LimitCaption.Create(tab, Bounds{174, 12}, L"Mindestgröße");
    DriveBox.Create(tab, Bounds{16, 34, 140, 25}, 0);
    LimitBox.Create(tab, Bounds{174, 34, 140, 25}, 1);
    FindButton.Create(tab, Bounds{334, 30, 144, 34}, ui::kAnchorDefault, L"Dateien suchen", 2);
    FindCancelButton.Create(tab, Bounds{490, 30, 126, 34}, ui::kAnchorDefault, L"Abbrechen", 3);
    FinderHint.Create(tab, Bounds{16, 77}, L"Nur Analyse. Systemordner und Verknüpfungen werden übersprungen.");
    FindStatus.Create(tab, Bounds{16, 103, 820, 34}, L"Bereit.", {.wordWrap = true});
    LargeResults.Create(tab, Bounds{16, 143, 824, 407}, ui::kAnchorAll, 4,
                        {{L"Dateigröße", 112}, {L"Dateiname", 230}, {L"Vollständiger Pfad", 470}}, {});
    OpenFolderButton.Create(tab, Bounds{16, 567, 235, 35}, kLeftBottom, L"Speicherort im Explorer öffnen", 5);
    FindCancelButton.SetEnabled(false);
}

void TForm1::BindEvents() {
    onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    Pages.onChanging = [this](bool& allowChange) { PagesChanging(allowChange); };
    Results.onChange = [this] { SelectionChanged(); };
    ScanButton.onClick = [this] { ScanClick(); };
    CancelButton.onClick = [this] { CancelClick(); };
    DetailsButton.onClick = [this] { DetailsClick(); };
    LegalButton.onClick = [this] { LegalClick(); };
    CleanButton.onClick = [this] { CleanClick(); };
    AllButton.onClick = [this] { AllButtonClick(); };
    NoneButton.onClick = [this] { NoneButtonClick(); };
    AdminButton.onClick = [this] { AdminButtonClick(); };
    FindButton.onClick = [this] { FindClick(); };
    FindCancelButton.onClick = [this] { FindCancelClick(); };
    OpenFolderButton.onClick = [this] { OpenFolderClick(); };
}

void TForm1::FormCloseQuery(bool& canClose) {
    // Closing during an operation is refused and becomes a cancel request.
    canClose = !FBusy;
    if (FBusy) FCancelRequested = true;
}

void TForm1::PagesChanging(bool& allowChange) {
    allowChange = !FBusy;
}

void TForm1::CancelClick() {
    FCancelRequested = true;
    CancelButton.SetEnabled(false);
}

void TForm1::DetailsClick() {
    DetailsMemo.SetVisible(!DetailsMemo.Visible());
}

void TForm1::LegalClick() {
    ui::ShowMessage(kLegalNotice);
}

void TForm1::UpdateDriveSummary() {
    DiskLabel.SetCaption(app::DriveSummaryText());
}

void TForm1::AdminButtonClick() {
    if (FBusy) return;
    if (ui::App().MessageBox(kAdminQuestion, L"Administrator", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    INT_PTR result = win::ShellExecute(Handle(), L"runas", ui::App().ExeName());
    if (result > 32)
        Close();
    else
        ui::ShowMessage(L"Administratorstart abgebrochen oder nicht möglich.");
}
