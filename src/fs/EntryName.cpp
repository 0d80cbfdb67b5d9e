#include "fs/EntryName.h"

namespace fs {

bool IsSingleComponentName(std::wstring_view name) {
    return !name.empty() && name.find_first_of(L"\\/:") == std::wstring_view::npos;
}

bool IsJoinableEntryName(std::wstring_view name) {
    return IsSingleComponentName(name) && name.back() != L'.' && name.back() != L' ';
}

} // namespace fs
