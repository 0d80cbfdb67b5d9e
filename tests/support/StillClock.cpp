// Linked into every test executable: the operations' clock stands still unless a test lets it run, so
// that a slow machine cannot add the timed message dispatches to the walks' exact, counted ones.
#include "win/Clock.h"

namespace {

const win::ScopedHook<win::hook::TickCount> clockHeldStill([]() -> std::optional<ULONGLONG> { return 0; });

} // namespace
