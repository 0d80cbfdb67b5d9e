#pragma once
// The cleanup log: one UTF-8 record per confirmed cleanup, appended to %LOCALAPPDATA%\Ordaxo\Bereinigung.log.
#include <windows.h>
#include <functional>
#include <string>

namespace cleanup {

// Appends one record and returns the log file's path. Throws Exception with a fixed German message when
// the log cannot be written safely; nothing is written through a link.
std::wstring AppendCleanupLog(const std::wstring& summary);
// The same with the record's local time given (tests compare whole records byte for byte).
std::wstring AppendCleanupLog(const std::wstring& summary, const SYSTEMTIME& localTime);
// The same with the clock that is read right before the record is written.
std::wstring AppendCleanupLog(const std::wstring& summary, const std::function<SYSTEMTIME()>& clock);

// The bytes of one record: timestamp, CR LF, the summary with its bare line feeds, CR LF CR LF; no BOM.
std::string CleanupLogRecord(const std::wstring& summary, const SYSTEMTIME& localTime);

} // namespace cleanup
