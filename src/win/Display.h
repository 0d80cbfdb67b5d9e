#pragma once
// The monitors a window is placed on.
#include "win/Hook.h"

#include <windows.h>
#include <optional>

namespace win {

// The monitor nearest to a point: its whole area, its work area (without task bars) and its DPI.
struct MonitorArea {
    RECT monitor{};
    RECT work{};
    UINT dpi = 96;
};
MonitorArea MonitorAt(POINT point);

namespace hook {
struct MonitorAt : HookPoint<std::optional<MonitorArea>(POINT point)> {};
} // namespace hook

} // namespace win
