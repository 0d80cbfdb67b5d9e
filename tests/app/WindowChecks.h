#pragma once
// Reading real windows in the window tests: class names, rectangles, client sizes, and the top-level windows
// of one process (a check for windows stays within one process: other test executables show their own
// windows at the same time).
#include <windows.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

inline RECT At(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
}

inline std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

inline SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right, client.bottom};
}

inline ::testing::AssertionResult SameRect(const RECT& actual, const RECT& expected) {
    if (EqualRect(&actual, &expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.left << "," << actual.top << ")-(" << actual.right << ","
                                         << actual.bottom << ") instead of (" << expected.left << "," << expected.top
                                         << ")-(" << expected.right << "," << expected.bottom << ")";
}

// The first top-level window of the process with the class (any when null) and the caption.
inline HWND FindProcessWindow(DWORD process, const wchar_t* className, const wchar_t* caption,
                              bool visibleOnly = false) {
    struct Search {
        DWORD process;
        const wchar_t* className;
        const wchar_t* caption;
        bool visibleOnly;
        HWND found = nullptr;
    } search{process, className, caption, visibleOnly};
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            if (owner != s->process || wcscmp(text, s->caption) != 0) return TRUE;
            if (s->visibleOnly && !IsWindowVisible(window)) return TRUE;
            if (s->className && lstrcmpiW(ClassOf(window).c_str(), s->className) != 0) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
