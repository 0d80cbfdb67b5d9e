#pragma once
// Wall-clock seconds for the benchmarks (a steady clock).
#include <chrono>

inline double Seconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}
