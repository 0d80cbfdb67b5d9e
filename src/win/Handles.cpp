#include "win/Handles.h"

#include <atomic>

namespace win {

namespace {

std::atomic<long> openHandles{0};

} // namespace

void NoteHandleOpened() {
    ++openHandles;
}

void NoteHandleClosed() {
    --openHandles;
}

long OpenHandleCount() {
    return openHandles.load();
}

} // namespace win
