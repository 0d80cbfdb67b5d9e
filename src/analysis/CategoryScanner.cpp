#include "analysis/CategoryScanner.h"

#include "fs/DispatchCadence.h"
#include "fs/FileRules.h"
#include "fs/SafePath.h"
#include "fs/WinOps.h"

#include <string>
#include <vector>

namespace analysis {

using fs::IsSafeLocalDirectory;
using fs::JoinPath;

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
    Walk(CleanupCategory& category, core::OperationHost& host) : category_(category), host_(host) {}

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
    void CountSkip() {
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
            CountSkip();
            return;
        }
        WIN32_FIND_DATAW entry{};
        win::FindResult listing = win::FindFirst(JoinPath(directory, L"*"), entry);
        if (!listing.find) {
            // An empty listing is not a refusal; anything else hides entries from us.
            if (listing.error != ERROR_FILE_NOT_FOUND) CountSkip();
            return;
        }
        bool cancelled = false;
        DWORD ended = ERROR_SUCCESS;
        do {
            cancelled = !VisitEntry(directory, entry, stack);
        } while (!cancelled && (ended = win::FindNext(listing.find, entry)) == ERROR_SUCCESS);
        // A listing cut short by a cancel has no error of its own to look at.
        if (!cancelled && ended != ERROR_NO_MORE_FILES) CountSkip();
        cadence_.Restart();
        host_.ProcessMessages();
        listing.find.reset();
    }

    // Applies the entry rules; false when a cancel request was seen at a dispatch.
    bool VisitEntry(const std::wstring& directory, const WIN32_FIND_DATAW& entry, std::vector<std::wstring>& stack) {
        const std::wstring name = entry.cFileName;
        if (fs::IsDotEntry(name)) return true;
        if (category_.ThumbnailsOnly) {
            // The thumbnail databases lie directly in the root: no folder is entered in this mode.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return true;
            if (!IsThumbnailDatabase(name)) return true;
        }
        Classify(directory, name, entry.dwFileAttributes, stack);
        if (!cadence_.IsDue(++classified_)) return true;
        host_.ProcessMessages();
        return !host_.CancelRequested();
    }

    void Classify(const std::wstring& directory, const std::wstring& name, DWORD listedAttributes,
                  std::vector<std::wstring>& stack) {
        if (listedAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            CountSkip(); // a junction or link: its target is never visited
        } else if (listedAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            stack.push_back(JoinPath(directory, name));
        } else if (!CaptureFile(JoinPath(directory, name))) {
            CountSkip();
        }
    }

    // Opens the file without following a link and captures it with its snapshot; false when it is refused.
    bool CaptureFile(const std::wstring& path) {
        const win::OpenResult opened =
            win::CreateFile(path, FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
        if (!opened.file) return false;
        BY_HANDLE_FILE_INFORMATION info;
        if (!win::GetFileInformation(opened.file, info)) return false;
        if (fs::HasRefusedAttributes(info.dwFileAttributes)) return false;
        // A second hard link would keep the data alive after the delete, so deleting it frees nothing.
        if (info.nNumberOfLinks != 1) return false;
        category_.Files.push_back({path, info});
        category_.TotalBytes += LogicalSize(info);
        ++category_.FileCount;
        return true; // the handle closes here, after the capture
    }

    CleanupCategory& category_;
    core::OperationHost& host_;
    std::uint64_t classified_ = 0;
    fs::DispatchCadence cadence_{fs::kEntriesPerDispatch};
};

} // namespace

void ScanCategory(CleanupCategory& category, core::OperationHost& host) {
    Walk(category, host).Run();
}

} // namespace analysis
