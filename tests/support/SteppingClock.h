#pragma once
// The operations' clock under a test's control: it stands where the test puts it, restored when the guard ends.
#include "win/Clock.h"

namespace fixture {

class SteppingClock {
public:
    void Advance(ULONGLONG milliseconds) { now += milliseconds; }

    ULONGLONG now = 1000;

private:
    win::ScopedHook<win::hook::TickCount> clock_{[this]() -> std::optional<ULONGLONG> { return now; }};
};

} // namespace fixture
