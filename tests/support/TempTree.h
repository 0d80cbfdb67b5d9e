#pragma once
// Real fixture trees on the test drives, removed with everything below them when the guard ends.
#include <windows.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

// Drive letters the test prefix maps to folders in the build folder (see cmake/wine-prefix.sh).
inline constexpr wchar_t kScratchDrive = L'T'; // fixed; every suite makes its own unique folders here
inline constexpr wchar_t kFinderDrive = L'F';  // fixed; only the finder tests fill and walk it
inline constexpr wchar_t kWindowDrive = L'G';  // fixed; for the window tests
inline constexpr wchar_t kRemovableDrive = L'R';
inline constexpr wchar_t kNetworkDrive = L'N';
inline constexpr wchar_t kCdDrive = L'O';
// Fixed; a second letter for the scratch drive's folder, as subst or DefineDosDevice make one on Windows. Wine
// names every file opened through it by the scratch drive's letter.
inline constexpr wchar_t kAliasDrive = L'U';

// A path on the scratch drive, spelled through the alias letter.
inline std::wstring OnAliasDrive(const std::wstring& path) {
    return kAliasDrive + path.substr(1);
}

class TempTree {
public:
    // A new, empty, uniquely named folder in the root of the given drive.
    explicit TempTree(wchar_t drive = kScratchDrive);
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::wstring& Root() const { return root_; }
    // Root joined with a relative path such as L"a\\b\\c.tmp".
    std::wstring Path(std::wstring_view relative) const;

    // Each returns the full path; missing parent folders are created.
    std::wstring Folder(std::wstring_view relative) const;
    // A file of the given size (sparse beyond its first bytes, so large sizes cost no disk space).
    std::wstring File(std::wstring_view relative, std::uint64_t size = 0, DWORD attributes = 0) const;
    std::wstring FileWithBytes(std::wstring_view relative, std::string_view bytes) const;
    // count files of the given size (zeros, sparse) in the folder, named by a seq pattern for the numbers 1 to
    // count ("f%g.tmp": f1.tmp, f2.tmp, ...), made in one shell call instead of one Windows call each.
    std::vector<std::wstring> Files(std::wstring_view folder, int count, std::uint64_t size,
                                    const std::string& namePattern = "f%g") const;
    std::wstring HardLink(std::wstring_view existing, std::wstring_view relative) const;
    // A Linux symbolic link (Wine lists a link to a folder as a reparse point).
    std::wstring Symlink(const std::wstring& target, std::wstring_view relative) const;

private:
    std::wstring root_;
};

// The whole drive's root folder emptied now and when the guard ends (for a drive that one suite owns). While
// the guard lives, no other test process holds the same drive: a guard of another executable waits for it.
class ClearedDrive {
public:
    explicit ClearedDrive(wchar_t drive);
    ~ClearedDrive();
    ClearedDrive(const ClearedDrive&) = delete;
    ClearedDrive& operator=(const ClearedDrive&) = delete;
    std::wstring Root() const { return std::wstring{drive_, L':', L'\\'}; }

private:
    wchar_t drive_;
    HANDLE owner_; // a mutex named after the drive, shared by every process of the test prefix
};

// What TempTree::Files does, for any folder (made if missing); false when the shell call failed.
bool MakeFiles(const std::wstring& folder, int count, std::uint64_t size, const std::string& namePattern);

// Reads a whole file; empty when it cannot be read.
std::string ReadBytes(const std::wstring& path);
bool Exists(const std::wstring& path);
void SetAttributes(const std::wstring& path, DWORD attributes);
// Replaces the file's bytes (same name, same file) and so its size and last-write time.
void Rewrite(const std::wstring& path, std::string_view bytes);
// Removes a file, a folder tree or a link (the link alone, never its target).
void Remove(const std::wstring& path);

} // namespace fixture
