#include "records/SkippedEntry.h"

#include "fs/ErrorCodeText.h"

namespace records {

std::wstring SkipReasonText(const SkippedEntry& entry) {
    switch (entry.Reason) {
    case SkipReason::Link:
        return L"Verknüpfung";
    case SkipReason::ReadOnly:
        return L"schreibgeschützt";
    case SkipReason::SystemFile:
        return L"Systemdatei";
    case SkipReason::SeveralHardLinks:
        return L"mehrere harte Links";
    case SkipReason::NotAFile:
        return L"keine gewöhnliche Datei";
    case SkipReason::Unreadable:
        return fs::WithErrorCode(L"nicht lesbar", entry.Error);
    case SkipReason::FolderNotSafe:
        return L"Ordner nicht sicher erreichbar";
    case SkipReason::ListingBroken:
        return fs::WithErrorCode(L"Liste abgebrochen", entry.Error);
    case SkipReason::UnjoinableName:
        return L"unzulässiger Name";
    case SkipReason::AlreadyCaptured:
        return L"bereits erfasst";
    }
    return {};
}

std::optional<SkipReason> RefusalOf(const BY_HANDLE_FILE_INFORMATION& info) {
    const DWORD attributes = info.dwFileAttributes;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return SkipReason::Link;
    if (attributes & FILE_ATTRIBUTE_READONLY) return SkipReason::ReadOnly;
    if (attributes & FILE_ATTRIBUTE_SYSTEM) return SkipReason::SystemFile;
    if (info.nNumberOfLinks > 1) return SkipReason::SeveralHardLinks;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) || info.nNumberOfLinks == 0) return SkipReason::NotAFile;
    return std::nullopt;
}

} // namespace records
