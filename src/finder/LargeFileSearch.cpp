#include "finder/LargeFileSearch.h"

#include "fs/DispatchCadence.h"
#include "fs/FileRules.h"
#include "fs/EntryName.h"
#include "fs/FormatSize.h"
#include "fs/SafePath.h"
#include "win/Files.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace finder {

using fs::FormatSize;
using fs::IsSafeDriveRootOrDirectory;
using fs::JoinPath;

namespace {

constexpr std::array<std::wstring_view, 13> kExcludedNames = {L"windows",
                                                              L"windows.old",
                                                              L"program files",
                                                              L"program files (x86)",
                                                              L"programdata",
                                                              L"appdata",
                                                              L"system volume information",
                                                              L"$recycle.bin",
                                                              L"recovery",
                                                              L"boot",
                                                              L"efi",
                                                              L"windowsapps",
                                                              L"config.msi"};
constexpr std::wstring_view kExcludedPrefix = L"$win";

// A folder's name becomes part of every path the walk lists and checks below it, so Windows must not rewrite
// it. A file is judged from its listing entry alone and nothing opens its own path: one whose name ends in dots
// or blanks is a real file (and a known way to hide data), listed with its literal name; only a name that is
// not one component stays out.
bool IsUsableName(const WIN32_FIND_DATAW& entry) {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return fs::IsJoinableEntryName(entry.cFileName);
    return fs::IsSingleComponentName(entry.cFileName);
}

class Walk {
public:
    Walk(std::uint64_t threshold, core::OperationHost& host, SearchState& state)
        : threshold_(threshold), host_(host), state_(state) {}

    void Run(const std::wstring& start) {
        pending_.push_back(start);
        while (!pending_.empty() && !state_.LimitReached && !host_.CancelRequested()) {
            const std::wstring folder = std::move(pending_.back());
            pending_.pop_back();
            // Checked when taken, not when found: the folder may have been replaced by a link since.
            if (!IsSafeDriveRootOrDirectory(folder)) {
                ++state_.EntriesSkipped;
                continue;
            }
            ListFolder(folder);
        }
    }

private:
    enum class Next { Continue, Stop };

    void ListFolder(const std::wstring& folder) {
        WIN32_FIND_DATAW entry;
        win::FindResult listing = win::FindFirst(JoinPath(folder, L"*"), entry);
        if (!listing.find) {
            if (listing.error != ERROR_FILE_NOT_FOUND) ++state_.EntriesSkipped;
            return;
        }
        Next next = Next::Continue;
        DWORD ended = ERROR_SUCCESS;
        do {
            next = Visit(folder, entry);
        } while (next == Next::Continue && (ended = win::FindNext(listing.find, entry)) == ERROR_SUCCESS);
        // A listing that broke off with an error hid the rest of the folder.
        if (next == Next::Continue && ended != ERROR_NO_MORE_FILES) ++state_.EntriesSkipped;
        cadence_.Restart();
        host_.ProcessMessages();
        listing.find.reset();
    }

    Next Visit(const std::wstring& folder, const WIN32_FIND_DATAW& entry) {
        if (fs::IsDotEntry(entry.cFileName)) return Next::Continue;
        if (!IsUsableName(entry) || (entry.dwFileAttributes & fs::kSearchSkippedAttributes)) {
            ++state_.EntriesSkipped;
        } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (IsExcludedFolderName(entry.cFileName))
                ++state_.EntriesSkipped;
            else
                pending_.push_back(JoinPath(folder, entry.cFileName));
        } else if (CheckFile(folder, entry) == Next::Stop) {
            return Next::Stop;
        }
        if (cadence_.IsDue(++state_.EntriesSeen)) {
            host_.ShowStatus(ProgressText(state_.FilesChecked, state_.Hits.size()));
            host_.ProcessMessages();
        }
        return host_.CancelRequested() ? Next::Stop : Next::Continue;
    }

    // Stop once the limit is reached: the walk ends at once, even in the middle of a folder.
    Next CheckFile(const std::wstring& folder, const WIN32_FIND_DATAW& entry) {
        ++state_.FilesChecked;
        const std::uint64_t size = fs::EntrySize(entry);
        if (size < threshold_) return Next::Continue;
        state_.Hits.push_back({JoinPath(folder, entry.cFileName), size});
        state_.HitBytes += size;
        if (state_.Hits.size() < kHitLimit) return Next::Continue;
        state_.LimitReached = true;
        return Next::Stop;
    }

    const std::uint64_t threshold_;
    core::OperationHost& host_;
    SearchState& state_;
    std::vector<std::wstring> pending_;
    fs::DispatchCadence cadence_{fs::kEntriesPerDispatch};
};

} // namespace

bool IsExcludedFolderName(const std::wstring& name) {
    const std::wstring lower = win::LowerCase(name);
    if (lower.starts_with(kExcludedPrefix)) return true;
    return std::find(kExcludedNames.begin(), kExcludedNames.end(), std::wstring_view(lower)) != kExcludedNames.end();
}

void SearchLargeFiles(const std::wstring& start, std::uint64_t threshold, core::OperationHost& host,
                      SearchState& state) {
    Walk(threshold, host, state).Run(start);
}

void SortLargestFirst(std::vector<LargeFileHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const LargeFileHit& a, const LargeFileHit& b) { return a.Size > b.Size; });
}

std::wstring FileNameOf(const std::wstring& path) {
    const size_t lastBackslash = path.rfind(L'\\');
    return lastBackslash == std::wstring::npos ? path : path.substr(lastBackslash + 1);
}

std::wstring ProgressText(std::uint64_t filesChecked, size_t hitCount) {
    return L"Geprüft: " + fs::DecimalText(filesChecked) + L" | Treffer: " + fs::DecimalText(hitCount);
}

std::wstring SearchSummary(const SearchState& state, bool cancelRequested, const std::wstring& searchError) {
    std::wstring outcome = cancelRequested      ? L"Abgebrochen (Teilergebnis)"
                           : state.LimitReached ? L"Trefferlimit erreicht (Teilergebnis)"
                                                : L"Suche beendet";
    if (!searchError.empty()) outcome = L"Suchfehler: " + searchError;
    return outcome + L" | Treffer: " + fs::DecimalText(state.Hits.size()) + L" | Summe: " + FormatSize(state.HitBytes) +
           L" | Geprüft: " + fs::DecimalText(state.FilesChecked) + L" | Ausgelassen: " +
           fs::DecimalText(state.EntriesSkipped);
}

} // namespace finder
