#pragma once
// Entries with names Windows cannot make but a Linux folder may carry (a backslash, a colon, only dots and
// blanks), made on the Linux side below a fixture folder.
#include "support/TempTree.h"
#include "support/UnixTools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

namespace fixture {

// A folder, with any missing parents, at a Linux path relative to the Windows folder (components split at "/").
inline void LinuxFolder(const std::wstring& parent, const std::string& relative) {
    ASSERT_TRUE(RunShell("/bin/mkdir -p " + ShellQuote(UnixPath(parent) + "/" + relative)));
}

// A file of the given size (sparse) at a Linux path relative to the Windows folder; its folder must exist.
inline void LinuxFile(const std::wstring& parent, const std::string& relative, std::uint64_t size) {
    ASSERT_TRUE(
        RunShell("/usr/bin/truncate -s " + std::to_string(size) + " " + ShellQuote(UnixPath(parent) + "/" + relative)));
}

// A file of the given size (sparse) in the Windows folder, whose Linux name is spelled as printf(1) reads it, so
// that it may hold bytes that are no UTF-8 ("dup\\377.tmp" is "dup", the byte 0xFF, ".tmp"); no blanks.
inline void LinuxFileInBytes(const std::wstring& parent, const std::string& printfName, std::uint64_t size) {
    ASSERT_TRUE(RunShell("cd " + ShellQuote(UnixPath(parent)) + " && /usr/bin/truncate -s " + std::to_string(size) +
                         " $(printf " + ShellQuote(printfName) + ")"));
}

// Three Linux files that Wine lists under one name, "dup\uFFFD.tmp": two whose names hold a byte that is no UTF-8
// (0xFF, 0xFE; 30 and 20 bytes) and the one whose name holds U+FFFD itself (50 bytes), which is the file that
// the listed name opens. Returns the listed path.
inline std::wstring LinuxFilesListedAlike(const std::wstring& folder) {
    LinuxFileInBytes(folder, "dup\\377.tmp", 30);
    LinuxFileInBytes(folder, "dup\\376.tmp", 20);
    LinuxFileInBytes(folder, "dup\\357\\277\\275.tmp", 50);
    return folder + L"\\dup\uFFFD.tmp";
}

// A chain of folders "top/dir001/dir002/..." below the Windows folder, made on the Linux side (Windows calls
// refuse such paths without the long-path prefix), with a 5-byte "file.txt" at its end; returns the file's
// path relative to the folder. Forty levels take the path past MAX_PATH.
inline std::wstring LinuxDeepChain(const std::wstring& parent, const std::string& top, int levels = 40) {
    std::string unix = top;
    for (int level = 1; level <= levels; ++level) {
        char name[16];
        std::snprintf(name, sizeof name, "/dir%03d", level);
        unix += name;
    }
    LinuxFolder(parent, unix);
    LinuxFile(parent, unix + "/file.txt", 5);
    std::wstring relative;
    for (char c : unix + "/file.txt")
        relative += c == '/' ? L'\\' : wchar_t(c);
    return relative;
}

// The two ways a listed name leads a walk back into itself: a folder named back into itself, and one named
// through a real sibling back to its parent. (Wine lists the first as hidden, since it begins with a dot.)
struct NameLoop {
    const char* name;
    const wchar_t* folder;    // the walked folder
    const wchar_t* realChild; // a real subfolder beside the hostile one, or empty
    const char* hostile;      // the hostile folder's Linux name inside the walked folder
    friend std::ostream& operator<<(std::ostream& out, const NameLoop& loop) { return out << loop.name; }
};

inline const NameLoop kNameLoops[] = {
    {"FolderNamedBackIntoItself", L"loopy", L"", "..\\loopy"},
    {"FolderNamedThroughARealSiblingBackToItsParent", L"lp", L"z", "z\\..\\..\\lp"},
};

// Makes the loop's folder with its real subfolder and its hostile one; returns the folder's path.
inline std::wstring MakeNameLoop(const TempTree& tree, const NameLoop& loop) {
    const std::wstring folder = tree.Folder(loop.folder);
    if (*loop.realChild) tree.Folder(std::wstring(loop.folder) + L"\\" + loop.realChild);
    LinuxFolder(folder, loop.hostile);
    return folder;
}

} // namespace fixture
