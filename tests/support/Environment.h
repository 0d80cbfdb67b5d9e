#pragma once
// Environment variables set inside the test process, restored when the guard ends.
#include <optional>
#include <string>

namespace fixture {

class ScopedEnvironment {
public:
    // value nullopt removes the variable.
    ScopedEnvironment(std::wstring name, std::optional<std::wstring> value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::wstring name_;
    std::optional<std::wstring> saved_;
};

} // namespace fixture
