#include "win/Environment.h"
#include "win/Files.h"
#include "win/Shell.h"

#include <gtest/gtest.h>

namespace {

TEST(WinOps, DocumentsFolderIsNamedEvenWhereTheProfileHasNone) {
    // The test prefix's profile has no Documents folder (its links to the Linux user's folders are gone).
    const std::wstring documents = win::EnvironmentVariable(L"USERPROFILE") + L"\\Documents";
    ASSERT_EQ(win::GetFileAttributes(documents).attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(win::DocumentsFolder(), documents);
}

} // namespace
