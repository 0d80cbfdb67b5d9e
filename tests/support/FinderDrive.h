#pragma once
// The finder suite's own fixed drive, emptied before and after each test, with sizes written with a
// decimal comma.
#include "support/DriveFixtures.h"
#include "support/FormatSettings.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <string>

namespace fixture {

class FinderDrive : public ::testing::Test {
protected:
    std::wstring Root() const { return drive_.Root(); }

    fixture::ClearedDrive drive_{fixture::kFinderDrive};

private:
    fixture::ScopedFormatSettings format_{fixture::kGermanFormat};
};

} // namespace fixture
