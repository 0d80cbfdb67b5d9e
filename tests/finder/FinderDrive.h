#pragma once
// The finder suite's own fixed drive, emptied before and after each test, with helpers that build large
// trees on the Linux side (thousands of sparse files in one shell call instead of one Windows call each).
#include "fs/FormatSize.h"
#include "support/TempTree.h"
#include "support/UnixTools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace finder_test {

inline constexpr std::uint64_t kMegabyte = 1048576;

class FinderDrive : public ::testing::Test {
protected:
    FinderDrive() : saved_(CurrentFormatSettings()) { SetFormatSettings({L',', L':'}); }
    ~FinderDrive() override { SetFormatSettings(saved_); }

    std::wstring Root() const { return drive_.Root(); }

    // count sparse files named f00001, f00002, ... of the given size in the folder (made if missing).
    static void MakeSparseFiles(const std::wstring& folder, int count, std::uint64_t size) {
        const std::string unixFolder = fixture::ShellQuote(fixture::UnixPath(folder));
        ASSERT_TRUE(fixture::RunShell("mkdir -p " + unixFolder + " && cd " + unixFolder +
                                      " && /usr/bin/seq -f f%05g 1 " + std::to_string(count) +
                                      " | /usr/bin/xargs /usr/bin/truncate -s " + std::to_string(size)));
    }

    // One sparse file at a Windows path, made on the Linux side (also where a tree cannot reach, the root).
    static void SparseFile(const std::wstring& path, std::uint64_t size) {
        ASSERT_TRUE(fixture::RunShell("/usr/bin/truncate -s " + std::to_string(size) + " " +
                                      fixture::ShellQuote(fixture::UnixPath(path))));
    }

    fixture::ClearedDrive drive_{fixture::kFinderDrive};

private:
    FormatSettings saved_;
};

} // namespace finder_test
