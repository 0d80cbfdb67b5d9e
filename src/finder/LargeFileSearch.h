#pragma once
// The large-file walk behind the finder tab: lists one fixed drive (or a folder on one) depth first,
// takes sizes from the directory entries alone, skips what is hidden, system, offline or a link and a
// fixed set of system folders, and stops at the hit limit or on a cancel request.
#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace finder {

struct LargeFileHit {
    std::wstring Path;
    std::uint64_t Size = 0;
};

// More hits than this would swamp both the memory and the list view.
inline constexpr size_t kHitLimit = 10000;
// Entries looked at between two message dispatches (and once more after every listed folder).
inline constexpr std::uint64_t kEntriesPerDispatch = 128;
// Hidden, system, reparse point, offline: never a hit, never entered.
inline constexpr DWORD kSkippedAttributes = 0x1406;

// True for the system folder names the walk never enters, compared after the Windows lower-casing.
bool IsExcludedFolderName(const std::wstring& name);

// One search's result and counters, filled in place so that an error raised mid-walk leaves them as far
// as they got.
struct SearchState {
    std::vector<LargeFileHit> Hits;
    std::uint64_t FilesChecked = 0;
    std::uint64_t EntriesSkipped = 0;
    std::uint64_t HitBytes = 0;
    std::uint64_t EntriesSeen = 0;
    bool LimitReached = false;
};

struct SearchHooks {
    // Dispatches pending window messages; the only place where cancelRequested may change.
    std::function<void()> processMessages;
    // Shows the progress line ("Geprüft: ... | Treffer: ...") right before a periodic dispatch.
    std::function<void(const std::wstring& progress)> showProgress;
};

// Walks start (a drive root such as "C:\" or a folder on a fixed drive) and everything below it, adding
// every file of at least threshold bytes to state. Expects a fresh state.
void SearchLargeFiles(const std::wstring& start, std::uint64_t threshold, const SearchHooks& hooks,
                      const bool& cancelRequested, SearchState& state);

// Largest first; hits of equal size come out in no particular order.
void SortLargestFirst(std::vector<LargeFileHit>& hits);

// The text after the path's last backslash.
std::wstring FileNameOf(const std::wstring& path);

std::wstring ProgressText(std::uint64_t filesChecked, size_t hitCount);

// The closing status line. A search error outranks a cancel, a cancel outranks the hit limit.
std::wstring SearchSummary(const SearchState& state, bool cancelRequested, const std::wstring& searchError);

} // namespace finder
