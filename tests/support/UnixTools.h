#pragma once
// Linux side of the test drives: what Wine cannot do from inside (making a Linux symlink, removing a tree
// that holds links without following them) is done by a few Unix tools the prefix exposes on drive Y:.
#include <string>

namespace fixture {

// The Linux path behind a Windows path (Wine's own translation).
std::string UnixPath(const std::wstring& windowsPath);

// Runs a /bin/sh script and waits until it has finished (at most a few seconds). The script must not
// contain double quotes; quote with single quotes.
bool RunShell(const std::string& script);

// Single-quotes a path for RunShell.
std::string ShellQuote(const std::string& text);

// UTF-8 text (what a Unix tool prints) in UTF-16.
std::wstring Widen(const std::string& utf8);

} // namespace fixture
