#include "fs/OpenedAt.h"

#include "win/Files.h"

namespace fs {

namespace {

bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

} // namespace

bool NamesEntryOf(std::wstring_view opened, std::wstring_view folder, std::wstring_view name) {
    if (opened.empty() || folder.empty()) return false;
    const size_t separator = folder.back() == L'\\' ? 0 : 1;
    if (opened.size() != folder.size() + separator + name.size()) return false;
    if (separator == 1 && opened[folder.size()] != L'\\') return false;
    return EqualIgnoringCase(opened.substr(0, folder.size()), folder) &&
           EqualIgnoringCase(opened.substr(folder.size() + separator), name);
}

bool IsOpenedIn(const win::FileHandle& entry, const std::wstring& folder, const std::wstring& name) {
    return NamesEntryOf(win::OpenedPath(entry), folder, name);
}

} // namespace fs
