#pragma once
// The program's exception class: an error with a German message for the user. The jobs raise it; the
// window and the UI library report it.
#include <exception>
#include <string>

namespace core {

class Exception : public std::exception {
public:
    explicit Exception(std::wstring message) : message_(std::move(message)) {}
    const std::wstring& Message() const { return message_; }
    const char* what() const noexcept override { return "Ordaxo exception"; }

private:
    std::wstring message_;
};

} // namespace core
