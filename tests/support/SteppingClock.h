#pragma once
// The operations' clock under a test's control: it stands where the test puts it, restored when the guard ends.
#include "win/Overrides.h"

namespace fixture {

class SteppingClock {
public:
    SteppingClock() {
        overrides_->tickCount = [this]() -> std::optional<ULONGLONG> { return now; };
    }
    void Advance(ULONGLONG milliseconds) { now += milliseconds; }

    ULONGLONG now = 1000;

private:
    win::ScopedOverrides overrides_;
};

} // namespace fixture
