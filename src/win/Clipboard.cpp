#include "win/Clipboard.h"

#include "win/Overrides.h"

#include <cstring>

namespace win {

bool SetClipboardText(HWND owner, const std::wstring& text) {
    if (auto& hook = TestOverrides().setClipboardText)
        if (auto answer = hook(owner, text)) return *answer;
    if (!::OpenClipboard(owner)) return false;
    bool handedOver = false;
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (::EmptyClipboard()) {
        if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            if (void* target = ::GlobalLock(memory)) {
                std::memcpy(target, text.c_str(), bytes);
                ::GlobalUnlock(memory);
                // Once handed over, the clipboard owns the memory.
                handedOver = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
            }
            if (!handedOver) ::GlobalFree(memory);
        }
    }
    ::CloseClipboard();
    return handedOver;
}

} // namespace win
