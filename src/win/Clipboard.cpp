#include "win/Clipboard.h"

#include "win/Handles.h"

#include <cstring>

namespace win {

bool SetClipboardText(HWND owner, const std::wstring& text) {
    if (auto answer = CallHook<hook::SetClipboardText>(owner, text)) return *answer;
    if (!::OpenClipboard(owner)) return false;
    bool handedOver = false;
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (::EmptyClipboard()) {
        GlobalMemory memory(::GlobalAlloc(GMEM_MOVEABLE, bytes));
        if (void* target = memory ? ::GlobalLock(memory.get()) : nullptr) {
            std::memcpy(target, text.c_str(), bytes);
            ::GlobalUnlock(memory.get());
            handedOver = ::SetClipboardData(CF_UNICODETEXT, memory.get()) != nullptr;
            // Once handed over, the clipboard owns the memory.
            if (handedOver) memory.release();
        }
    }
    ::CloseClipboard();
    return handedOver;
}

} // namespace win
