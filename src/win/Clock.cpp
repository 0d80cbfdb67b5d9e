#include "win/Clock.h"

#include "win/Overrides.h"

namespace win {

ULONGLONG TickCount() {
    if (auto& hook = TestOverrides().tickCount)
        if (auto answer = hook()) return *answer;
    return ::GetTickCount64();
}

} // namespace win
