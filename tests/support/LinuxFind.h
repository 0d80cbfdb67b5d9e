#pragma once
// GNU find on the Linux side of a test drive: the independent walk that the search's oracle tests compare with.
#include "support/TempTree.h"
#include "support/UnixTools.h"

#include <algorithm>
#include <string>

namespace fixture {

// The folder names the search never enters, as find's name tests joined with -o (to go inside \( ... \) -prune).
inline const std::string kFindExcludedFolders =
    "-iname windows -o -iname windows.old -o -iname 'program files' -o -iname 'program files (x86)'"
    " -o -iname programdata -o -iname appdata -o -iname 'system volume information'"
    " -o -iname '$recycle.bin' -o -iname recovery -o -iname boot -o -iname efi"
    " -o -iname windowsapps -o -iname config.msi -o -iname '$win*'";

// What `find . -mindepth 1 <expression>` prints when run inside the Windows folder (through a scratch file);
// false when the shell did not finish.
inline bool FindBelow(const std::wstring& folder, const std::string& expression, std::string& printed) {
    const TempTree scratch;
    const std::wstring output = scratch.Path(L"find.txt");
    if (!RunShell("cd " + ShellQuote(UnixPath(folder)) + " && /usr/bin/find . -mindepth 1 " + expression + " > " +
                  ShellQuote(UnixPath(output))))
        return false;
    printed = ReadBytes(output);
    return true;
}

// The Windows path of what find printed as %P: a path relative to the folder, in UTF-8 with "/" between names.
inline std::wstring WindowsPathBelow(const std::wstring& folder, const std::string& relative) {
    std::wstring path = folder + Widen(relative);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

} // namespace fixture
