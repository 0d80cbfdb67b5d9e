#pragma once
// Whether a listed entry name may be joined to its folder's path at all.
#include <string_view>

namespace fs {

// False for a name that is empty or holds a delimiter ("\" or "/") or a colon (a drive, or an alternate data
// stream): joined to its folder's path, it is more than one component, whatever Windows makes of it.
bool IsSingleComponentName(std::wstring_view name);

// False, beyond that, for a name that ends in a dot or a blank: Windows drops trailing dots and blanks from
// every component when it resolves a path, so "abc." names its sibling "abc", and a name of dots and blanks
// only ("." and ".." among them) names the folder itself or its parent. Windows lists such names as they are
// (NTFS keeps them when they were made through "\\?\" paths or by another system), and so does Wine for a
// Linux folder.
bool IsJoinableEntryName(std::wstring_view name);

} // namespace fs
