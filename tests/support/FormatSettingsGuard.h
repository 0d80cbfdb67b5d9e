#pragma once
// The regional separators that size and time texts follow, fixed for one test and restored when the guard ends.
#include "fs/FormatSize.h"

namespace fixture {

class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const fs::FormatSettings& settings) { fs::SetFormatSettings(settings); }
    ~ScopedFormatSettings() { fs::SetFormatSettings(saved_); }
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    fs::FormatSettings saved_ = fs::CurrentFormatSettings();
};

// A comma before the decimals, as on a German system.
inline constexpr fs::FormatSettings kGermanFormat{L',', L':'};

} // namespace fixture
