#pragma once
// RAII owners for the handle kinds the program holds: one owner per kind, no copies, explicit get().
#include <windows.h>
#include <commctrl.h>

namespace win {

void NoteHandleOpened();
void NoteHandleClosed();

// Traits give the kind's type, its invalid value, how it closes and whether OpenHandleCount counts it.
template <typename Traits> class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() = default;
    explicit UniqueHandle(Type h) : h_(h) {
        if constexpr (Traits::kCounted)
            if (*this) NoteHandleOpened();
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : h_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            h_ = other.release();
        }
        return *this;
    }
    ~UniqueHandle() { reset(); }

    explicit operator bool() const { return h_ != Traits::Invalid(); }
    Type get() const { return h_; }

    // Gives up ownership without closing; the open-handle count moves with the handle.
    Type release() {
        Type h = h_;
        h_ = Traits::Invalid();
        return h;
    }
    void reset() {
        if (*this) {
            Traits::Close(h_);
            if constexpr (Traits::kCounted) NoteHandleClosed();
        }
        h_ = Traits::Invalid();
    }
    // Closes what it holds and lends its place to a call that hands out a new one (an out parameter).
    Type* put() requires(!Traits::kCounted) {
        reset();
        return &h_;
    }

private:
    Type h_ = Traits::Invalid();
};

// The kernel's handles that the listings and opens hand out: invalid as INVALID_HANDLE_VALUE, and counted.
struct KernelHandleTraits {
    using Type = HANDLE;
    static constexpr bool kCounted = true;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
};
struct FileTraits : KernelHandleTraits {
    static void Close(Type h) { ::CloseHandle(h); }
};
struct FindTraits : KernelHandleTraits {
    static void Close(Type h) { ::FindClose(h); }
};

// The other kinds: invalid as null, and not counted.
template <typename Handle> struct NullHandleTraits {
    using Type = Handle;
    static constexpr bool kCounted = false;
    static Type Invalid() { return nullptr; }
};
struct MenuTraits : NullHandleTraits<HMENU> {
    static void Close(Type h) { ::DestroyMenu(h); }
};
// Brushes, fonts and the other objects that DeleteObject frees.
template <typename Object> struct GdiObjectTraits : NullHandleTraits<Object> {
    static void Close(Object h) { ::DeleteObject(h); }
};
// A device context of its own (CreateCompatibleDC), as a back buffer paints in.
struct MemoryDCTraits : NullHandleTraits<HDC> {
    static void Close(Type h) { ::DeleteDC(h); }
};
// Movable memory (GlobalAlloc), as the clipboard takes it over.
struct GlobalMemoryTraits : NullHandleTraits<HGLOBAL> {
    static void Close(Type h) { ::GlobalFree(h); }
};
// An image list (comctl32; only the control layer makes them).
struct ImageListTraits : NullHandleTraits<HIMAGELIST> {
    static void Close(Type h) { ::ImageList_Destroy(h); }
};
// A batch of window moves (BeginDeferWindowPos); closing it makes them (EndDeferWindowPos).
struct WindowMovesTraits : NullHandleTraits<HDWP> {
    static void Close(Type h) { ::EndDeferWindowPos(h); }
};

using FileHandle = UniqueHandle<FileTraits>;
using FindHandle = UniqueHandle<FindTraits>;
using MenuHandle = UniqueHandle<MenuTraits>;
using BrushHandle = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using FontHandle = UniqueHandle<GdiObjectTraits<HFONT>>;
using BitmapHandle = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using MemoryDC = UniqueHandle<MemoryDCTraits>;
using GlobalMemory = UniqueHandle<GlobalMemoryTraits>;
using WindowMoves = UniqueHandle<WindowMovesTraits>;
using ImageListHandle = UniqueHandle<ImageListTraits>;

// A window's device context (GetDC), released to that window (ReleaseDC) when it goes.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ~WindowDC() {
        if (dc_) ::ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    explicit operator bool() const { return dc_ != nullptr; }
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// The device context of a window's WM_PAINT (BeginPaint), ended (EndPaint) when it goes.
class PaintDC {
public:
    explicit PaintDC(HWND window) : window_(window), dc_(::BeginPaint(window, &paint_)) {}
    ~PaintDC() { ::EndPaint(window_, &paint_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;

    explicit operator bool() const { return dc_ != nullptr; }
    HDC get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Number of file and find handles of this layer that are open right now (tests check that none leak).
long OpenHandleCount();

} // namespace win
