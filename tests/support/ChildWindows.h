#pragma once
// How many windows a window holds (children and theirs), to see that none of them went.
#include <windows.h>

namespace fixture {

inline int ChildWindowCount(HWND window) {
    int count = 0;
    EnumChildWindows(
        window,
        [](HWND, LPARAM counter) {
            ++*reinterpret_cast<int*>(counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace fixture
