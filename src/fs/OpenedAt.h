#pragma once
// Whether an open handle is the entry of the folder it was listed in, and not an object a link led to.
#include "win/Handles.h"

#include <string>
#include <string_view>

namespace fs {

// True when opened is folder followed by a backslash (none added when folder ends in one) and name, letter case
// aside; false when opened or folder is empty. Both are opened names, read by the same query: a drive letter
// that is an alias of a folder then changes both alike.
bool NamesEntryOf(std::wstring_view opened, std::wstring_view folder, std::wstring_view name);

// True when the handle's opened name (win::OpenedPath) is folder's opened name followed by name: folder is the
// opened name of the folder the entry was listed in (win::OpenedFolderPath, or PinnedFolders::OpenedName of its
// pinned folders). Under Wine a Linux symlink, to the file or to a folder on its path, is followed without any
// attribute showing it; only this name tells.
bool IsOpenedIn(const win::FileHandle& entry, const std::wstring& folder, const std::wstring& name);

} // namespace fs
