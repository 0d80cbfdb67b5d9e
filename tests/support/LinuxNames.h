#pragma once
// Entries with names Windows cannot make but a Linux folder may carry (a backslash, a colon, only dots and
// blanks), made on the Linux side below a fixture folder.
#include "support/UnixTools.h"

#include <gtest/gtest.h>

#include <cstdint>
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

} // namespace fixture
