#include "analysis/CategoryScanner.h"

#include "fs/EntryName.h"
#include "fs/DispatchCadence.h"
#include "fs/FileRules.h"
#include "fs/OpenedAt.h"
#include "fs/SafePath.h"
#include "win/Files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace analysis {

using fs::IsSafeLocalDirectory;
using fs::JoinPath;
using records::CategoryKind;
using records::CleanupCategory;
using records::LogicalSize;
using records::RefusalOf;
using records::SkipReason;

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsThumbnailDatabase(const std::wstring& name) {
    static const std::wstring kPrefix = L"thumbcache_";
    if (!win::LowerCase(name).starts_with(kPrefix)) return false;
    const size_t dot = name.rfind(L'.');
    const std::wstring extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
    return win::LowerCase(extension) == L".db";
}

class Walk {
public:
    Walk(CleanupCategory& category, core::OperationHost& host, CapturedFiles& captured)
        : category_(category), host_(host), captured_(captured) {}

    void Run() {
        if (!IsSafeLocalDirectory(category_.Path)) {
            ClassifyUnusableRoot();
            return;
        }
        std::vector<std::wstring> stack{category_.Path};
        if (host_.CancelRequested()) return;
        while (!stack.empty()) {
            const std::wstring directory = std::move(stack.back());
            stack.pop_back();
            ListDirectory(directory, stack);
            if (!stack.empty() && host_.CancelRequested()) return;
        }
    }

private:
    // Counts the entry as a skip and records it with its reason.
    void CountSkip(const std::wstring& path, SkipReason reason, DWORD error = ERROR_SUCCESS,
                   std::optional<std::uint64_t> size = std::nullopt) {
        category_.Skipped.push_back({path, reason, error, size});
        ++category_.SkippedCount;
        category_.Incomplete = true;
    }

    // A root that does not exist is missing; one that exists but is not safe to walk, or none at all,
    // leaves the picture incomplete. Neither counts as a skip.
    void ClassifyUnusableRoot() {
        const win::AttributesResult root = win::GetFileAttributes(category_.Path);
        const bool notFound = root.error == ERROR_FILE_NOT_FOUND || root.error == ERROR_PATH_NOT_FOUND;
        category_.Missing = !category_.Path.empty() && root.attributes == INVALID_FILE_ATTRIBUTES && notFound;
        category_.Incomplete = !category_.Missing;
    }

    void ListDirectory(const std::wstring& directory, std::vector<std::wstring>& stack) {
        if (!IsSafeLocalDirectory(directory)) {
            CountSkip(directory, SkipReason::FolderNotSafe);
            return;
        }
        // The entries' opened names must begin with the folder's own: compared like with like, a drive letter that
        // is an alias of a folder changes both alike, while a file that is a link names its target.
        listedFolder_ = win::OpenedFolderPath(directory);
        WIN32_FIND_DATAW entry{};
        win::FindResult listing = win::FindFirst(JoinPath(directory, L"*"), entry);
        if (!listing.find) {
            // An empty listing is not a refusal; anything else hides entries from us.
            if (listing.error != ERROR_FILE_NOT_FOUND) CountSkip(directory, SkipReason::Unreadable, listing.error);
            return;
        }
        bool cancelled = false;
        DWORD ended = ERROR_SUCCESS;
        do {
            cancelled = !VisitEntry(directory, entry, stack);
        } while (!cancelled && (ended = win::FindNext(listing.find, entry)) == ERROR_SUCCESS);
        // A listing cut short by a cancel has no error of its own to look at.
        if (!cancelled && ended != ERROR_NO_MORE_FILES) CountSkip(directory, SkipReason::ListingBroken, ended);
        cadence_.Restart();
        host_.ProcessMessages();
        listing.find.reset();
    }

    // Applies the entry rules; false when a cancel request was seen at a dispatch.
    bool VisitEntry(const std::wstring& directory, const WIN32_FIND_DATAW& entry, std::vector<std::wstring>& stack) {
        const std::wstring name = entry.cFileName;
        if (fs::IsDotEntry(name)) return true;
        if (category_.Kind == CategoryKind::ThumbnailsOnly) {
            // The thumbnail databases lie directly in the root: no folder is entered in this mode.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return true;
            if (!IsThumbnailDatabase(name)) return true;
        }
        Classify(directory, entry, stack);
        if (!cadence_.IsDue(++classified_)) return true;
        host_.ProcessMessages();
        return !host_.CancelRequested();
    }

    void Classify(const std::wstring& directory, const WIN32_FIND_DATAW& entry, std::vector<std::wstring>& stack) {
        const std::wstring name = entry.cFileName;
        const std::wstring path = JoinPath(directory, name);
        if (!fs::IsJoinableEntryName(name)) {
            // Joined, the name would name another entry or lead out of this folder: the record shows the text,
            // and nothing opens it.
            CountSkip(path, SkipReason::UnjoinableName);
        } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            CountSkip(path, SkipReason::Link); // a junction or link: its target is never visited
        } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            stack.push_back(path);
        } else {
            CaptureFile(path, name, fs::EntrySize(entry));
        }
    }

    // Opens the file without following a link and captures it with its snapshot, or counts it as a skip.
    void CaptureFile(const std::wstring& path, const std::wstring& name, std::uint64_t listedSize) {
        const win::OpenResult opened =
            win::CreateFile(path, FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
        if (!opened.file) return CountSkip(path, SkipReason::Unreadable, opened.error, listedSize);
        BY_HANDLE_FILE_INFORMATION info;
        const win::InformationResult queried = win::GetFileInformation(opened.file, info);
        if (!queried) return CountSkip(path, SkipReason::Unreadable, queried.error, listedSize);
        // Under Wine a Linux symlink to a file lists and opens as the file it names, size and identity included;
        // only the handle's name tells. That size is the target's, so the record shows none.
        if (!fs::IsOpenedIn(opened.file, listedFolder_, name)) return CountSkip(path, SkipReason::Link);
        // What is protected or not a plain file stays; so does a file with a second hard link, which would keep
        // the data alive after the delete, so that deleting it frees nothing.
        if (const std::optional<SkipReason> refusal = RefusalOf(info)) {
            const bool isFile = *refusal != SkipReason::Link && *refusal != SkipReason::NotAFile;
            return CountSkip(path, *refusal, ERROR_SUCCESS, isFile ? std::optional(LogicalSize(info)) : std::nullopt);
        }
        // Another path to a file captured before, here or in an earlier category: offered once only.
        if (!captured_.Add(info)) return CountSkip(path, SkipReason::AlreadyCaptured, ERROR_SUCCESS, LogicalSize(info));
        category_.Files.push_back({path, info});
        category_.TotalBytes += LogicalSize(info);
        ++category_.FileCount;
    } // the handle closes here, after the capture

    CleanupCategory& category_;
    core::OperationHost& host_;
    CapturedFiles& captured_;
    std::wstring listedFolder_; // the opened name of the folder being listed
    std::uint64_t classified_ = 0;
    fs::DispatchCadence cadence_{fs::kEntriesPerDispatch};
};

} // namespace

void ScanCategory(CleanupCategory& category, core::OperationHost& host, CapturedFiles& captured) {
    Walk(category, host, captured).Run();
}

void ScanCategory(CleanupCategory& category, core::OperationHost& host) {
    CapturedFiles captured;
    ScanCategory(category, host, captured);
}

} // namespace analysis
