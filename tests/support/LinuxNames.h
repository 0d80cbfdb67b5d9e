#pragma once
// Entries with names Windows cannot make but a Linux folder may carry (a backslash, a colon, only dots and
// blanks), made on the Linux side below a fixture folder.
#include "support/UnixTools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace fixture {

// A folder, with any missing parents, at a Linux path relative to the Windows folder (components split at "/").
inline void LinuxFolder(const std::wstring& parent, const std::string& relative) {
    ASSERT_TRUE(RunShell("/bin/mkdir -p " + ShellQuote(UnixPath(parent) + "/" + relative)));
}

// A file of the given size (sparse) at a Linux path relative to the Windows folder; its folder must exist.
inline void LinuxFile(const std::wstring& parent, const std::string& relative, std::uint64_t size) {
    ASSERT_TRUE(
        RunShell("/usr/bin/truncate -s " + std::to_string(size) + " " + ShellQuote(UnixPath(parent) + "/" + relative)));
}

// A chain of folders "top/dir001/dir002/..." below the Windows folder, made on the Linux side (Windows calls
// refuse such paths without the long-path prefix), with a 5-byte "file.txt" at its end; returns the file's
// path relative to the folder. Forty levels take the path past MAX_PATH.
inline std::wstring LinuxDeepChain(const std::wstring& parent, const std::string& top, int levels = 40) {
    std::string unix = top;
    for (int level = 1; level <= levels; ++level) {
        char name[16];
        std::snprintf(name, sizeof name, "/dir%03d", level);
        unix += name;
    }
    LinuxFolder(parent, unix);
    LinuxFile(parent, unix + "/file.txt", 5);
    std::wstring relative;
    for (char c : unix + "/file.txt")
        relative += c == '/' ? L'\\' : wchar_t(c);
    return relative;
}

} // namespace fixture
