#pragma once
// The text of the system-drive summary: size and total free space of the drive that holds Windows.
#include <string>

namespace app {

// The Windows folder's drive root ("C:\" when the folder cannot be read).
std::wstring SystemDriveRoot();

// "Systemlaufwerk C:\     Gesamt: 476,31 GB     Frei: 120,05 GB", or the notice that the figures are missing.
std::wstring DriveSummaryText();

} // namespace app
