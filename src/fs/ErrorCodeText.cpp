#include "fs/ErrorCodeText.h"

#include "fs/FormatSize.h"

namespace fs {

std::wstring WithErrorCode(std::wstring_view words, DWORD error) {
    if (error == ERROR_SUCCESS) return std::wstring(words);
    const std::wstring code = L"Fehler " + DecimalText(error);
    if (words.empty()) return code;
    return std::wstring(words) + L" (" + code + L")";
}

} // namespace fs
