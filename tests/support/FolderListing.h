#pragma once
// The names a folder lists, as the program would see them through the operations layer.
#include "win/Files.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fixture {

// The names of a folder's entries in the order the file system lists them, without "." and ".."; empty when
// the folder cannot be listed.
inline std::vector<std::wstring> ListedNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry{};
    win::FindResult listing = win::FindFirst(folder + L"\\*", entry);
    if (!listing.find) return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (win::FindNext(listing.find, entry) == ERROR_SUCCESS);
    return names;
}

// The same names, sorted.
inline std::vector<std::wstring> SortedNames(const std::wstring& folder) {
    std::vector<std::wstring> names = ListedNames(folder);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace fixture
