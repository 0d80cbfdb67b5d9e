#pragma once
// The process-wide number and time separators for one test, restored when the guard ends, however the test
// ends (a failed ASSERT included).
#include "fs/FormatSize.h"

namespace fixture {

// What a German Windows uses; the tests that check texts with separators set it themselves.
inline constexpr fs::FormatSettings kGermanFormat{L',', L':'};

class ScopedFormatSettings {
public:
    // Keeps the current settings, for a test whose code under test sets them itself (the start-up).
    ScopedFormatSettings() : saved_(fs::CurrentFormatSettings()) {}
    explicit ScopedFormatSettings(const fs::FormatSettings& settings) : saved_(fs::CurrentFormatSettings()) {
        fs::SetFormatSettings(settings);
    }
    ~ScopedFormatSettings() { fs::SetFormatSettings(saved_); }
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    fs::FormatSettings saved_;
};

} // namespace fixture
