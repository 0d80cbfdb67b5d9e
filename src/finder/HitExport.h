#pragma once
// The result list saved as a CSV file that a German Excel opens directly: UTF-8 with a byte-order mark,
// ";" between fields, CR LF after every line.
#include "finder/LargeFileSearch.h"

#include <windows.h>
#include <string>
#include <vector>

namespace finder {

// The header line and one line per hit, in the given order: bytes; size text (FormatSize); file name; full
// path. A name or path that begins with "=", "+", "-", "@", a tab or CR is written with a leading apostrophe,
// so that Excel takes it for text, not a formula. A field holding ";", a quote, CR or LF is quoted, with every
// quote doubled.
std::string HitsCsv(const std::vector<LargeFileHit>& hits);

// "Große Dateien JJJJ-MM-TT.csv" with the given day, or with today's local date.
std::wstring DefaultExportFileName(const SYSTEMTIME& day);
std::wstring DefaultExportFileName();

struct ExportResult {
    bool Written = false;
    std::wstring Reason; // when not written: why, in plain words, with the Windows error code
};

// Writes HitsCsv(hits) to a new temporary file in target's folder and gives it target's name only once
// every byte is written and flushed, replacing an existing file there in one step. On any failure the
// temporary file is gone and an existing target is left as it was. An existing read-only target is refused.
ExportResult ExportHits(const std::vector<LargeFileHit>& hits, const std::wstring& target);

// The plain message for a failed export: names the file and the reason.
std::wstring ExportFailureMessage(const std::wstring& target, const ExportResult& result);

} // namespace finder
