#pragma once
// Drive fixtures the finder's tests share (also the finder tab's window tests): a fake drive table for the
// drive choices, and sparse files made on the Linux side (thousands in one shell call instead of one
// Windows call each).
#include "support/Hooks.h"
#include "support/TempTree.h"
#include "support/UnixTools.h"
#include "win/Drives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace fixture {

inline constexpr std::uint64_t kMegabyte = 1048576;

// Answers the drive mask and the drive types from a table; a drive outside it is absent.
class FakeDrives {
public:
    explicit FakeDrives(std::map<wchar_t, UINT> types) : types_(std::move(types)) {
        overrides_.Install<win::hook::GetLogicalDrives>([this]() -> std::optional<DWORD> {
            DWORD mask = 0;
            for (const auto& [letter, type] : types_)
                mask |= DWORD{1} << (letter - L'A');
            return mask;
        });
        overrides_.Install<win::hook::GetDriveType>([this](const std::wstring& root) -> std::optional<UINT> {
            ++queries;
            auto found = root.size() == 3 ? types_.find(root[0]) : types_.end();
            return found == types_.end() ? DRIVE_NO_ROOT_DIR : found->second;
        });
    }
    int queries = 0;

private:
    std::map<wchar_t, UINT> types_;
    fixture::Hooks overrides_;
};

// count sparse files named f00001, f00002, ... of the given size in the folder (made if missing).
inline void MakeSparseFiles(const std::wstring& folder, int count, std::uint64_t size) {
    ASSERT_TRUE(fixture::MakeFiles(folder, count, size, "f%05g"));
}

// One sparse file at a Windows path (also where a fixture tree cannot reach: a drive root).
inline void SparseFile(const std::wstring& path, std::uint64_t size) {
    ASSERT_TRUE(fixture::RunShell("/usr/bin/truncate -s " + std::to_string(size) + " " +
                                  fixture::ShellQuote(fixture::UnixPath(path))));
}

} // namespace fixture
