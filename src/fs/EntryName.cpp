#include "fs/EntryName.h"

namespace fs {

bool IsJoinableEntryName(std::wstring_view name) {
    if (name.find_first_of(L"\\/:") != std::wstring_view::npos) return false;
    // Once trailing dots and blanks are dropped, a name of nothing else is empty: such a name, "." and ".."
    // among them, resolves to the folder itself or to its parent.
    return name.find_first_not_of(L". ") != std::wstring_view::npos;
}

} // namespace fs
