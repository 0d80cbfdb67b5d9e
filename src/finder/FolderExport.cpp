#include "finder/FolderExport.h"

#include "fs/FormatSize.h"
#include "win/Clock.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace finder {

namespace {

constexpr char kHeader[] = "Größe in Bytes;Größe;Dateien;Ordner\r\n";

void AppendFolderLine(std::string& csv, const FolderTree& tree, FolderIndex folder) {
    const FolderNode& node = tree.Folder(folder);
    AppendCsvField(csv, fs::DecimalText(node.TotalBytes), CsvCell::Number);
    csv += ';';
    AppendCsvField(csv, fs::FormatSize(node.TotalBytes), CsvCell::Number);
    csv += ';';
    AppendCsvField(csv, fs::DecimalText(node.TotalFiles), CsvCell::Number);
    csv += ';';
    AppendCsvField(csv, tree.PathOf(folder), CsvCell::Text);
    csv += "\r\n";
}

} // namespace

std::string FolderListCsv(const FolderTree& tree) {
    std::string csv = kCsvByteOrderMark;
    csv += kHeader;
    if (tree.Empty()) return csv;
    // Depth first from the start, without recursion: a deep drive must not exhaust the stack.
    std::vector<FolderIndex> pending{0};
    while (!pending.empty()) {
        const FolderIndex folder = pending.back();
        pending.pop_back();
        AppendFolderLine(csv, tree, folder);
        const size_t firstOfChildren = pending.size();
        for (FolderIndex child = tree.Folder(folder).FirstChild; child != kNoFolder;
             child = tree.Folder(child).NextSibling)
            pending.push_back(child);
        // Taken from the back: the largest child comes out first.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstOfChildren), pending.end());
    }
    return csv;
}

std::wstring DefaultFolderExportFileName(const SYSTEMTIME& day) {
    wchar_t name[64];
    std::swprintf(name, 64, L"Ordnergrößen %04u-%02u-%02u.csv", unsigned{day.wYear}, unsigned{day.wMonth},
                  unsigned{day.wDay});
    return name;
}

std::wstring DefaultFolderExportFileName() {
    return DefaultFolderExportFileName(win::LocalTime());
}

ExportResult ExportFolders(const FolderTree& tree, const std::wstring& target) {
    return WriteCsvFile(target, [&tree] { return FolderListCsv(tree); });
}

} // namespace finder
