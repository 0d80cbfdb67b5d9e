#pragma once
// Whether a listed entry name may be joined to its folder's path at all.
#include <string_view>

namespace fs {

// False for a name that would make the joined path mean another place: one holding a delimiter ("\" or "/")
// or a colon (a drive, or an alternate data stream), or one that is empty, "." or ".." once its trailing dots
// and blanks are gone (Windows drops them when it resolves a path). Windows lists no such names; a Linux
// folder under Wine may carry any of them. "." and ".." themselves are false too.
bool IsJoinableEntryName(std::wstring_view name);

} // namespace fs
