#include "finder/HitExport.h"

#include "fs/FormatSize.h"
#include "win/Clock.h"

#include <cwchar>

namespace finder {

namespace {

constexpr char kHeader[] = "Größe in Bytes;Größe;Dateiname;Vollständiger Pfad\r\n";

} // namespace

std::string HitsCsv(const std::vector<LargeFileHit>& hits) {
    std::string csv = kCsvByteOrderMark;
    csv += kHeader;
    for (const LargeFileHit& hit : hits) {
        AppendCsvField(csv, fs::DecimalText(hit.Size), CsvCell::Number);
        csv += ';';
        AppendCsvField(csv, fs::FormatSize(hit.Size), CsvCell::Number);
        csv += ';';
        AppendCsvField(csv, FileNameOf(hit.Path), CsvCell::Text);
        csv += ';';
        AppendCsvField(csv, hit.Path, CsvCell::Text);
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
    return DefaultExportFileName(win::LocalTime());
}

ExportResult ExportHits(const std::vector<LargeFileHit>& hits, const std::wstring& target) {
    return WriteCsvFile(target, [&hits] { return HitsCsv(hits); });
}

} // namespace finder
