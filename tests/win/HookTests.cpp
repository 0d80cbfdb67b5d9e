// The seam itself: a hook answers for its own call alone, and hooks end in the order that restores each one
// they stood in front of.
#include "support/Hooks.h"
#include "support/TempTree.h"
#include "win/Drives.h"
#include "win/Files.h"

#include <gtest/gtest.h>

namespace {

using fixture::TempTree;

// FlushFile and FindNext take a handle and answer with an error alike: a hook of one must not reach the other.
TEST(ScopedHook, CallsOfTheSameShapeHaveHooksOfTheirOwn) {
    TempTree tree;
    tree.File(L"a.txt", 1);
    const win::ScopedHook<win::hook::FlushFile> notReady(
        [](HANDLE) -> std::optional<DWORD> { return ERROR_NOT_READY; });

    WIN32_FIND_DATAW entry;
    const win::FindResult listing = win::FindFirst(tree.Path(L"*"), entry);
    ASSERT_TRUE(listing.find);
    EXPECT_EQ(win::FindNext(listing.find, entry), DWORD{ERROR_SUCCESS});
    const win::OpenResult opened = win::CreateFile(tree.Path(L"a.txt"), GENERIC_WRITE, 0, OPEN_EXISTING, 0);
    ASSERT_TRUE(opened.file);
    EXPECT_EQ(win::FlushFile(opened.file), DWORD{ERROR_NOT_READY});
}

win::hook::GetDriveType::Hook AnswerDriveType(UINT type) {
    return [type](const std::wstring&) -> std::optional<UINT> { return type; };
}

// A fixture's hooks end together; each one that ends puts back the hook it stood in front of, so that what
// stood before them all answers again, not one of theirs.
TEST(Hooks, EndLastInstalledFirstAndLeaveTheHookBeforeThem) {
    const win::ScopedHook<win::hook::GetDriveType> outer(AnswerDriveType(DRIVE_CDROM));
    {
        fixture::Hooks hooks;
        hooks.Install<win::hook::GetDriveType>(AnswerDriveType(DRIVE_REMOTE));
        hooks.Install<win::hook::GetDriveType>(AnswerDriveType(DRIVE_REMOVABLE));
        EXPECT_EQ(win::GetDriveType(L"T:\\"), UINT{DRIVE_REMOVABLE});
    }
    EXPECT_EQ(win::GetDriveType(L"T:\\"), UINT{DRIVE_CDROM});
}

} // namespace
