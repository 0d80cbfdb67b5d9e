#pragma once
// What the scanner records of every entry it counts as a skip: where it is and why it was refused.
#include <windows.h>
#include <cstdint>
#include <optional>
#include <string>

namespace records {

// Why the scanner counted an entry as a skip.
enum class SkipReason {
    Link,             // a reparse point (junction, symbolic link or any other), or a file opened under another name
    ReadOnly,         // a file with the read-only attribute
    SystemFile,       // a file with the system attribute
    SeveralHardLinks, // a file with more than one hard link
    NotAFile,         // listed as a file, but a folder by its information, or with no hard link at all
    Unreadable,       // a file that could not be opened or read, or a folder that could not be listed
    FolderNotSafe,    // a folder that failed the safe-path check when it was taken from the stack
    ListingBroken,    // a folder's listing that ended with an error before its end
    UnjoinableName,   // a listed name that, joined to its folder, would name another place
    AlreadyCaptured,  // a file that the analysis captured before, under this path or another, in any category
};

// One entry the scan counted as a skip.
struct SkippedEntry {
    std::wstring Path;
    SkipReason Reason = SkipReason::Unreadable;
    DWORD Error = ERROR_SUCCESS;       // the Windows error, for Unreadable and ListingBroken
    std::optional<std::uint64_t> Size; // for a file: its size from the listing or its information
};

// The reason in a few plain words: "Verknüpfung", "schreibgeschützt", "Systemdatei", "mehrere harte Links",
// "keine gewöhnliche Datei", "nicht lesbar (Fehler N)", "Ordner nicht sicher erreichbar",
// "Liste abgebrochen (Fehler N)" (without the parenthesis when there is no error code), "unzulässiger Name",
// "bereits erfasst".
std::wstring SkipReasonText(const SkippedEntry& entry);

// Why a file's information refuses its capture (and, judged on fresh values, its deletion), first match in
// the order of the enumeration above; nullopt when the file may be captured (none of read-only, system,
// directory, reparse point, and exactly one link).
std::optional<SkipReason> RefusalOf(const BY_HANDLE_FILE_INFORMATION& info);

} // namespace records
