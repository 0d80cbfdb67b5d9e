#pragma once
// The files one analysis has captured so far, across all its categories, known by the identity Windows gives
// a file: its volume's serial number and its file index, as the capture's snapshot holds them.
#include <windows.h>
#include <cstdint>
#include <set>
#include <utility>

namespace analysis {

// Two listed paths may reach one file: one folder is the root of two categories, or, under Wine, Linux names
// that are no UTF-8 are listed alike and open the same file. Offered twice, its bytes would count twice and
// its second deletion would fail.
class CapturedFiles {
public:
    // True when the file was not captured before; from now on it is.
    bool Add(const BY_HANDLE_FILE_INFORMATION& info) {
        const std::uint64_t index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        return identities_.emplace(info.dwVolumeSerialNumber, index).second;
    }

private:
    std::set<std::pair<DWORD, std::uint64_t>> identities_;
};

} // namespace analysis
