#pragma once
// The clock.
#include <windows.h>

namespace win {

// Milliseconds since the system started (GetTickCount64): a steady clock for the walks' message dispatch.
ULONGLONG TickCount();

} // namespace win
