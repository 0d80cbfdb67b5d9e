#pragma once
// The text an operation shows for an error it caught around its work.
#include <string>
#include <string_view>

namespace core {

// How one operation words a caught error.
struct ErrorWording {
    std::wstring_view prefix;           // put before the message of a program exception
    std::wstring_view unknown;          // the whole text for an error that brings no message
    bool emptyMessageIsUnknown = false; // a program exception with an empty message brings none either
    std::wstring_view outOfMemory = {}; // the whole text for exhausted memory; empty: as for unknown
};

// The text for the exception being handled. Call it only inside a catch block.
std::wstring CurrentErrorText(const ErrorWording& wording);

} // namespace core
