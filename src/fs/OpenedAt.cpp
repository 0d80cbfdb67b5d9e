#include "fs/OpenedAt.h"

#include "fs/WinOps.h"

namespace fs {

bool IsOpenedAt(const win::FileHandle& file, const std::wstring& path) {
    const std::wstring opened = win::OpenedPath(file);
    return !opened.empty() && ::CompareStringOrdinal(opened.data(), static_cast<int>(opened.size()), path.data(),
                                                     static_cast<int>(path.size()), TRUE) == CSTR_EQUAL;
}

} // namespace fs
