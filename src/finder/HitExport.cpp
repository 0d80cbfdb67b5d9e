#include "finder/HitExport.h"

#include "fs/FormatSize.h"
#include "fs/FileRules.h"
#include "fs/PinnedFolders.h"
#include "fs/Utf8.h"
#include "fs/WinOps.h"

#include <algorithm>
#include <cwchar>
#include <string_view>

namespace finder {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kHeader[] = "Größe in Bytes;Größe;Dateiname;Vollständiger Pfad\r\n";
// One write call per piece keeps the byte count within a DWORD whatever the list's length.
constexpr size_t kWriteChunk = 1 << 20;
// Temporary names tried before giving up (another export may hold one at the same moment).
constexpr int kTemporaryNameAttempts = 100;

void AppendField(std::string& csv, std::wstring_view text) {
    const std::string bytes = fs::Utf8(text);
    if (bytes.find_first_of(";\"\r\n") == std::string::npos) {
        csv += bytes;
        return;
    }
    csv += '"';
    for (char c : bytes) {
        if (c == '"') csv += '"';
        csv += c;
    }
    csv += '"';
}

std::wstring ErrorReason(DWORD error) {
    std::wstring words;
    switch (error) {
    case ERROR_ACCESS_DENIED:
        words = L"Zugriff verweigert";
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        words = L"Datei wird von einem anderen Programm verwendet";
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        words = L"Datenträger voll";
        break;
    case ERROR_PATH_NOT_FOUND:
        words = L"Ordner nicht gefunden";
        break;
    case ERROR_WRITE_PROTECT:
        words = L"Datenträger schreibgeschützt";
        break;
    case ERROR_NOT_READY:
        words = L"Laufwerk nicht bereit";
        break;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
        words = L"Dateiname ungültig oder zu lang";
        break;
    default:
        return L"Fehler " + fs::DecimalText(error);
    }
    return words + L" (Fehler " + fs::DecimalText(error) + L")";
}

ExportResult Failed(DWORD error) {
    return {false, ErrorReason(error)};
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t lastBackslash = path.rfind(L'\\');
    return lastBackslash == std::wstring::npos ? std::wstring() : path.substr(0, lastBackslash + 1);
}

// A new file of a name nobody else uses, next to the target so that the final rename stays on its volume.
win::OpenResult CreateTemporaryFile(const std::wstring& folder) {
    win::OpenResult opened;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        wchar_t name[48];
        std::swprintf(name, 48, L"~Ordaxo-%lx-%x.tmp", ::GetCurrentProcessId(), ::GetTickCount() + attempt);
        opened = win::CreateFile(folder + name, GENERIC_WRITE | DELETE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
        if (opened.file || (opened.error != ERROR_FILE_EXISTS && opened.error != ERROR_ALREADY_EXISTS)) break;
    }
    return opened;
}

DWORD WriteInChunks(const win::FileHandle& file, const std::string& bytes) {
    for (size_t offset = 0; offset < bytes.size(); offset += kWriteChunk) {
        const DWORD length = static_cast<DWORD>(std::min(kWriteChunk, bytes.size() - offset));
        if (!win::WriteAll(file, bytes.data() + offset, length)) {
            const DWORD error = ::GetLastError();
            // A short write without an error code is a full disk.
            return error == ERROR_SUCCESS ? ERROR_DISK_FULL : error;
        }
    }
    return ERROR_SUCCESS;
}

} // namespace

std::string HitsCsv(const std::vector<LargeFileHit>& hits) {
    std::string csv = kByteOrderMark;
    csv += kHeader;
    for (const LargeFileHit& hit : hits) {
        AppendField(csv, fs::DecimalText(hit.Size));
        csv += ';';
        AppendField(csv, fs::FormatSize(hit.Size));
        csv += ';';
        AppendField(csv, FileNameOf(hit.Path));
        csv += ';';
        AppendField(csv, hit.Path);
        csv += "\r\n";
    }
    return csv;
}

std::wstring DefaultExportFileName(const SYSTEMTIME& day) {
    wchar_t name[64];
    std::swprintf(name, 64, L"Große Dateien %04u-%02u-%02u.csv", unsigned{day.wYear}, unsigned{day.wMonth},
                  unsigned{day.wDay});
    return name;
}

std::wstring DefaultExportFileName() {
    SYSTEMTIME today;
    ::GetLocalTime(&today);
    return DefaultExportFileName(today);
}

ExportResult ExportHits(const std::vector<LargeFileHit>& hits, const std::wstring& target) {
    // The target's folders stay pinned until the temporary file has the target's name.
    fs::PinnedFolders folders;
    if (!folders.PinPath(FolderOf(target))) {
        if (folders.OpenError() != ERROR_SUCCESS) return Failed(folders.OpenError());
        return {false, L"Ordner nicht sicher erreichbar"};
    }
    // Windows refuses to replace a read-only file; Wine would replace it, so the test is made here.
    const win::AttributesResult existing = win::GetFileAttributes(target);
    if (existing.attributes != INVALID_FILE_ATTRIBUTES && (existing.attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return {false, L"Datei ist schreibgeschützt"};

    const std::string csv = HitsCsv(hits);
    win::OpenResult temporary = CreateTemporaryFile(FolderOf(target));
    if (!temporary.file) return Failed(temporary.error);
    DWORD error = WriteInChunks(temporary.file, csv);
    if (error == ERROR_SUCCESS) error = win::FlushFile(temporary.file);
    if (error == ERROR_SUCCESS) error = win::RenameOpenFile(temporary.file, target);
    // Still under its temporary name: it vanishes when its handle closes below.
    if (error != ERROR_SUCCESS) win::SetDeleteDisposition(temporary.file);
    temporary.file.reset();
    return error == ERROR_SUCCESS ? ExportResult{true, {}} : Failed(error);
}

std::wstring ExportFailureMessage(const std::wstring& target, const ExportResult& result) {
    return L"Die Liste konnte nicht gespeichert werden.\n\nDatei: " + target + L"\nGrund: " + result.Reason;
}

} // namespace finder
