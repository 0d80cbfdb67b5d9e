#include "fs/DisplayOrder.h"

#include <windows.h>

namespace {

constexpr DWORD kDisplayOrderFlags = SORT_DIGITSASNUMBERS | NORM_IGNORECASE;

int Length(std::wstring_view text) {
    return static_cast<int>(text.size());
}

// Ordinal order of the UTF-16 units, for a text whose key the system refuses: still a total order.
std::string OrdinalKey(std::wstring_view text) {
    std::string key;
    key.reserve(text.size() * 2);
    for (wchar_t unit : text) {
        key.push_back(static_cast<char>(unit >> 8));
        key.push_back(static_cast<char>(unit & 0xFF));
    }
    return key;
}

} // namespace

int CompareDisplayText(std::wstring_view a, std::wstring_view b) {
    const int result = ::CompareStringEx(LOCALE_NAME_USER_DEFAULT, kDisplayOrderFlags, a.data(), Length(a), b.data(),
                                         Length(b), nullptr, nullptr, 0);
    if (result == 0) return a.compare(b); // the call failed: ordinal order rather than none
    return result - CSTR_EQUAL;
}

std::string DisplaySortKey(std::wstring_view text) {
    // An empty text has the empty key, which sorts before every other key; the call refuses a length of 0.
    if (text.empty()) return {};
    // A key needs a few bytes per character; most texts fit the first guess, the others ask for the size.
    std::string key(text.size() * 6 + 16, '\0');
    auto fill = [&] {
        return ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | kDisplayOrderFlags, text.data(), Length(text),
                               reinterpret_cast<LPWSTR>(key.data()), static_cast<int>(key.size()), nullptr, nullptr, 0);
    };
    int bytes = fill();
    if (bytes == 0 && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        key.assign(static_cast<size_t>(::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | kDisplayOrderFlags,
                                                       text.data(), Length(text), nullptr, 0, nullptr, nullptr, 0)),
                   '\0');
        bytes = key.empty() ? 0 : fill();
    }
    if (bytes == 0) return OrdinalKey(text);
    key.resize(static_cast<size_t>(bytes));
    return key;
}

ColumnSort AfterHeaderClick(ColumnSort current, int column, bool startDescending) {
    if (current.column == column) return {column, !current.descending};
    return {column, startDescending};
}
