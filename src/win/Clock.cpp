#include "win/Clock.h"

namespace win {

ULONGLONG TickCount() {
    if (auto answer = CallHook<hook::TickCount>()) return *answer;
    return ::GetTickCount64();
}

SYSTEMTIME LocalTime() {
    if (auto answer = CallHook<hook::LocalTime>()) return *answer;
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now;
}

} // namespace win
