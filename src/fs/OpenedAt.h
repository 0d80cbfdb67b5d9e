#pragma once
// Whether an open handle is the object at the path that was opened, and not one a link led to.
#include "fs/Handles.h"

#include <string>

namespace fs {

// True when the handle's resolved name is path itself (letter case aside). Under Wine a Linux symlink, to the
// file or to a folder on its path, is followed without any attribute showing it; only this name tells.
bool IsOpenedAt(const win::FileHandle& file, const std::wstring& path);

} // namespace fs
