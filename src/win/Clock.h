#pragma once
// The clocks: the steady one and the local date and time.
#include "win/Hook.h"

#include <windows.h>
#include <optional>

namespace win {

// Milliseconds since the system started (GetTickCount64): a steady clock for the walks' message dispatch (and
// the export's temporary names).
ULONGLONG TickCount();

// The local date and time (GetLocalTime).
SYSTEMTIME LocalTime();

namespace hook {
struct TickCount : HookPoint<std::optional<ULONGLONG>()> {};
struct LocalTime : HookPoint<std::optional<SYSTEMTIME>()> {};
} // namespace hook

} // namespace win
