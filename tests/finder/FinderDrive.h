#pragma once
// The finder suite's own fixed drive, emptied before and after each test, with sizes written with a
// decimal comma.
#include "DriveFixtures.h"
#include "fs/FormatSize.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <string>

namespace finder_test {

class FinderDrive : public ::testing::Test {
protected:
    FinderDrive() : saved_(fs::CurrentFormatSettings()) { fs::SetFormatSettings({L',', L':'}); }
    ~FinderDrive() override { fs::SetFormatSettings(saved_); }

    std::wstring Root() const { return drive_.Root(); }

    fixture::ClearedDrive drive_{fixture::kFinderDrive};

private:
    fs::FormatSettings saved_;
};

} // namespace finder_test
