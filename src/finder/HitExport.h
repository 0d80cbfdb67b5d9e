#pragma once
// The result list saved as a CSV file that a German Excel opens directly (finder/CsvFile.h).
#include "finder/CsvFile.h"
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

// Writes HitsCsv(hits) as WriteCsvFile does: under a temporary name in target's folder, given target's name
// only once every byte is written and flushed; on any failure an existing target is left as it was.
ExportResult ExportHits(const std::vector<LargeFileHit>& hits, const std::wstring& target);

} // namespace finder
