#include "support/Environment.h"

#include <windows.h>
#include <vector>

namespace fixture {

namespace {

std::optional<std::wstring> Read(const std::wstring& name) {
    std::vector<wchar_t> buffer(32768);
    SetLastError(ERROR_SUCCESS);
    DWORD length = ::GetEnvironmentVariableW(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::wstring(buffer.data(), length);
}

void Write(const std::wstring& name, const std::optional<std::wstring>& value) {
    ::SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
}

} // namespace

ScopedEnvironment::ScopedEnvironment(std::wstring name, std::optional<std::wstring> value)
    : name_(std::move(name)), saved_(Read(name_)) {
    Write(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    Write(name_, saved_);
}

} // namespace fixture
