#pragma once
// What the finder tab offers: the fixed drives to search and the minimum sizes a hit must reach.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace finder {

// Roots ("C:\") of the drives whose type is fixed, in letter order; read once from the drive mask.
std::vector<std::wstring> FixedDriveRoots();

// The minimum sizes as the user picks them; the texts are for display, only the index counts.
inline constexpr std::array<const wchar_t*, 5> kLimitTexts = {L"10 MB", L"50 MB", L"100 MB", L"500 MB", L"1.000 MB"};
inline constexpr int kDefaultLimitIndex = 2;

// Megabytes (of 2^20 bytes) per limit index.
inline constexpr std::array<std::uint64_t, 5> MinimumSizeTable = {10, 50, 100, 500, 1000};

// The threshold in bytes for a limit index; none for an index outside the table.
std::optional<std::uint64_t> ThresholdForLimitIndex(int index);

} // namespace finder
