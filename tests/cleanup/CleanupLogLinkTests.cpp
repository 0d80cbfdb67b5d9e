#include "cleanup/CleanupLog.h"
#include "fs/WinOps.h"
#include "support/FolderListing.h"
#include "support/Environment.h"
#include "support/TempTree.h"
#include "support/UnixTools.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fixture::ScopedEnvironment;
using fixture::TempTree;

// Wine reports a dangling Linux symlink as missing; opening it to create would create its target.
TEST(CleanupLogLink, DanglingLinkUnderTheLogNameCreatesNothingAnywhere) {
    TempTree tree;
    ScopedEnvironment local(L"LOCALAPPDATA", tree.Folder(L"local"));
    tree.Folder(L"local\\Ordaxo");
    const std::wstring elsewhere = tree.Folder(L"elsewhere");
    tree.Symlink(tree.Path(L"elsewhere\\created.log"), L"local\\Ordaxo\\Bereinigung.log");
    ASSERT_EQ(::GetFileAttributesW(tree.Path(L"local\\Ordaxo\\Bereinigung.log").c_str()), INVALID_FILE_ATTRIBUTES);
    long handlesBefore = win::OpenHandleCount();

    std::wstring message;
    try {
        cleanup::AppendCleanupLog(L"Bereinigung beendet.");
    } catch (const core::Exception& error) {
        message = error.Message();
    }
    EXPECT_EQ(message, L"Protokoll nicht schreibbar");
    EXPECT_EQ(win::OpenHandleCount(), handlesBefore);
    EXPECT_EQ(fixture::SortedNames(elsewhere), std::vector<std::wstring>{});
    // Wine lists no dangling link; the Linux side still sees it, as the only thing in the log folder.
    EXPECT_EQ(fixture::SortedNames(tree.Path(L"local\\Ordaxo")), std::vector<std::wstring>{});
    const std::string logFolder = fixture::ShellQuote(fixture::UnixPath(tree.Path(L"local\\Ordaxo")));
    ASSERT_TRUE(fixture::RunShell("cd " + logFolder + " && test -L Bereinigung.log && test ! -e Bereinigung.log && " +
                                  "test $(/bin/ls -A) = Bereinigung.log && /usr/bin/touch ../still-dangling"));
    EXPECT_TRUE(fixture::Exists(tree.Path(L"local\\still-dangling")));
}

struct Open {
    DWORD access, share, disposition, flags;
    bool operator==(const Open&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Open& o) {
        return out << std::hex << o.access << "/" << o.share << "/" << o.disposition << "/" << o.flags;
    }
};

// The opens of the log file itself (its folders are opened too, to pin them).
std::vector<Open> OpensOfOneAppend(const std::wstring& log) {
    win::ScopedOverrides o;
    std::vector<Open> opens;
    o->createFile = [&](const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                        DWORD flags) -> std::optional<DWORD> {
        if (path == log) opens.push_back({access, share, disposition, flags});
        return std::nullopt;
    };
    cleanup::AppendCleanupLog(L"x");
    return opens;
}

TEST(CleanupLogLink, MissingLogIsCreatedNewAndAnExistingOneOpenedAsItIs) {
    TempTree tree;
    ScopedEnvironment local(L"LOCALAPPDATA", tree.Root());
    const Open createNew{0x84, 1, CREATE_NEW, 0x200000};
    const Open openExisting{0x84, 1, OPEN_EXISTING, 0x200000};
    const std::wstring log = tree.Path(L"Ordaxo\\Bereinigung.log");
    EXPECT_EQ(OpensOfOneAppend(log), std::vector<Open>{createNew});
    EXPECT_EQ(OpensOfOneAppend(log), (std::vector<Open>{createNew, openExisting}));
}

} // namespace
