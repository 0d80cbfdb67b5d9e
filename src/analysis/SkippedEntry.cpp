#include "analysis/SkippedEntry.h"

#include "fs/FileRules.h"

namespace analysis {

namespace {

std::wstring WithError(const wchar_t* words, DWORD error) {
    if (error == ERROR_SUCCESS) return words;
    return std::wstring(words) + L" (Fehler " + std::to_wstring(error) + L")";
}

} // namespace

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
        return WithError(L"nicht lesbar", entry.Error);
    case SkipReason::FolderNotSafe:
        return L"Ordner nicht sicher erreichbar";
    case SkipReason::ListingBroken:
        return WithError(L"Liste abgebrochen", entry.Error);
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

} // namespace analysis
