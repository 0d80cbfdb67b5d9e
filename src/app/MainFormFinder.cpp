#include "app/MainForm.h"

// Placeholders until the large-file finder is written.

void TForm1::FillFinderChoices() {}

void TForm1::FindClick() {}

void TForm1::FindCancelClick() {}

void TForm1::OpenFolderClick() {}
