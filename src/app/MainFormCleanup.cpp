#include "app/MainForm.h"

// Placeholder until the cleanup run is written.

void TForm1::CleanClick() {}
