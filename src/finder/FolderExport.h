#pragma once
// The folder sizes of a search saved as a CSV file in the hit list's form (finder/CsvFile.h).
#include "finder/CsvFile.h"
#include "finder/FolderTree.h"

#include <windows.h>
#include <string>

namespace finder {

// The header line "Größe in Bytes;Größe;Dateien;Ordner" and one line per folder of the finished tree, every
// folder before its children and the children largest first: subtree bytes; their size text (FormatSize);
// subtree files; the folder's full path (a text cell, escaped as a formula would be).
std::string FolderListCsv(const FolderTree& tree);

// "Ordnergrößen JJJJ-MM-TT.csv" with the given day, or with today's local date.
std::wstring DefaultFolderExportFileName(const SYSTEMTIME& day);
std::wstring DefaultFolderExportFileName();

// Writes FolderListCsv(tree) as WriteCsvFile does: under a temporary name in target's folder, given target's
// name only once whole; on any failure an existing target is left as it was.
ExportResult ExportFolders(const FolderTree& tree, const std::wstring& target);

} // namespace finder
