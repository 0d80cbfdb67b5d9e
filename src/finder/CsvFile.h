#pragma once
// The CSV files the finder saves, in the form a German Excel opens directly: UTF-8 with a byte-order mark,
// ";" between fields, CR LF after every line, written under a temporary name and given the target's name
// only once whole.
#include <windows.h>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace finder {

// What every file starts with.
inline constexpr char kCsvByteOrderMark[] = "\xEF\xBB\xBF";

enum class CsvCell { Number, Text };

// Appends one field. A text that begins with "=", "+", "-", "@", a tab or CR is written with a leading
// apostrophe, so that Excel takes it for text, not a formula. A field holding ";", a quote, CR or LF is
// quoted, with every quote doubled.
void AppendCsvField(std::string& csv, std::wstring_view text, CsvCell cell);

struct CsvField {
    std::wstring_view text;
    CsvCell cell;
};

// Appends one line: every field as AppendCsvField writes it, ";" between them, CR LF after the last.
void AppendCsvLine(std::string& csv, std::initializer_list<CsvField> fields);

// "<stem> JJJJ-MM-TT.csv" with the day: the name a saved list is offered under.
std::wstring DatedCsvFileName(std::wstring_view stem, const SYSTEMTIME& day);

struct ExportResult {
    bool Written = false;
    std::wstring Reason; // when not written: why, in plain words, with the Windows error code
};

// Writes the bytes that content gives to a new temporary file in target's folder and gives it target's name
// only once every byte is written and flushed, replacing an existing file there in one step. The target's
// folders stay pinned meanwhile; content is asked once they are. On any failure the temporary file is gone and
// an existing target is left as it was. An existing read-only target is refused.
ExportResult WriteCsvFile(const std::wstring& target, const std::function<std::string()>& content);

// The plain message for a failed export: names the file and the reason.
std::wstring ExportFailureMessage(const std::wstring& target, const ExportResult& result);

} // namespace finder
