#include "finder/FinderChoices.h"

#include "win/Drives.h"

namespace finder {

std::vector<std::wstring> FixedDriveRoots() {
    const DWORD mask = win::GetLogicalDrives();
    std::vector<std::wstring> roots;
    for (int bit = 0; bit < 26; ++bit) {
        if ((mask & (DWORD{1} << bit)) == 0) continue;
        std::wstring root{static_cast<wchar_t>(L'A' + bit), L':', L'\\'};
        if (win::GetDriveType(root) == DRIVE_FIXED) roots.push_back(std::move(root));
    }
    return roots;
}

std::optional<std::uint64_t> ThresholdForLimitIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= MinimumSizeTable.size()) return std::nullopt;
    return MinimumSizeTable[static_cast<size_t>(index)] << 20;
}

} // namespace finder
