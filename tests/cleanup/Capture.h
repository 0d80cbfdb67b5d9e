#pragma once
// Captures a file as the analysis does: its path and the information read through a handle on it.
#include "records/CleanupCategory.h"
#include "win/Files.h"

#include <string>

namespace fixture {

inline records::ScannedFile Capture(const std::wstring& path) {
    records::ScannedFile file;
    file.Path = path;
    win::OpenResult opened =
        win::CreateFile(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    if (opened.file) win::GetFileInformation(opened.file, file.Info);
    return file;
}

} // namespace fixture
