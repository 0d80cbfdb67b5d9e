#pragma once
// RAII owners for the handle kinds the program opens: one owner per kind, no copies, explicit get().
#include <windows.h>

namespace win {

void NoteHandleOpened();
void NoteHandleClosed();

template <typename Traits> class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() = default;
    explicit UniqueHandle(Type h) : h_(h) {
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
            NoteHandleClosed();
        }
        h_ = Traits::Invalid();
    }

private:
    Type h_ = Traits::Invalid();
};

struct FileTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::CloseHandle(h); }
};

struct FindTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::FindClose(h); }
};

using FileHandle = UniqueHandle<FileTraits>;
using FindHandle = UniqueHandle<FindTraits>;

// Number of file and find handles of this layer that are open right now (tests check that none leak).
long OpenHandleCount();

} // namespace win
