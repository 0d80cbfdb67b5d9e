#include "win/Overrides.h"

namespace win {

Overrides& TestOverrides() {
    static Overrides overrides;
    return overrides;
}

} // namespace win
