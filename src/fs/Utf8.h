#pragma once
// UTF-16 text to UTF-8 bytes, for the files the program writes.
#include <string>
#include <string_view>

namespace fs {

// A lone surrogate (a file name may hold one) becomes U+FFFD.
std::string Utf8(std::wstring_view text);

} // namespace fs
