#include "analysis/CategoryScanner.h"

#include "ScanFixture.h"
#include "support/Hooks.h"
#include "support/RecordingHost.h"
#include "support/TempTree.h"
#include "win/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using records::CleanupCategory;
using records::SkipReason;

namespace {

using fixture::TempTree;

constexpr std::uint64_t kFiveGigabytes = 5'000'000'000ull;

class FileLinkCapture : public ::testing::Test {
protected:
    static CleanupCategory Scan(const std::wstring& root, bool thumbnailsOnly = false) {
        return fixture::ScanRoot(root, thumbnailsOnly);
    }

    static std::vector<std::wstring> Paths(const CleanupCategory& category) {
        std::vector<std::wstring> paths;
        for (const records::ScannedFile& file : category.Files)
            paths.push_back(file.Path);
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // The listing's own attributes of one entry: how the walk first sees it.
    static DWORD ListedAttributes(const std::wstring& path) {
        WIN32_FIND_DATAW entry{};
        win::FindResult listing = win::FindFirst(path, entry);
        return listing.find ? entry.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
    }

    static void ExpectOneLinkRecord(const CleanupCategory& category, const std::wstring& link) {
        ASSERT_EQ(category.Skipped.size(), 1u);
        EXPECT_EQ(category.Skipped[0].Path, link);
        EXPECT_EQ(category.Skipped[0].Reason, SkipReason::Link);
        EXPECT_FALSE(category.Skipped[0].Size.has_value()) << "the listed size is the target's";
        EXPECT_EQ(category.SkippedCount, 1u);
        EXPECT_TRUE(category.Incomplete);
    }

    TempTree tree;
    fixture::Hooks overrides;

private:
    fixture::NoHandleLeftOpen noHandleLeftOpen_;
};

TEST_F(FileLinkCapture, LinkToALargeFileOutsideTheRootIsOneSkipAndNeverCaptured) {
    const std::wstring big = tree.File(L"outside\\big.bin", kFiveGigabytes);
    const std::wstring root = tree.Folder(L"Temp");
    const std::wstring plain = tree.File(L"Temp\\a.tmp", 10);
    const std::wstring link = tree.Symlink(big, L"Temp\\big-link.bin");
    // Wine lists the link as the ordinary file it names: the listing's attributes cannot tell.
    ASSERT_EQ(ListedAttributes(link) & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY), 0u);

    const CleanupCategory category = Scan(root);
    EXPECT_EQ(Paths(category), std::vector<std::wstring>{plain});
    EXPECT_EQ(category.FileCount, 1u);
    EXPECT_EQ(category.TotalBytes, 10u) << "the target's five gigabytes are not counted";
    ExpectOneLinkRecord(category, link);
    EXPECT_FALSE(category.Missing);
}

TEST_F(FileLinkCapture, LinkToAFileInsideTheRootLeavesTheTargetCapturedOnce) {
    const std::wstring root = tree.Folder(L"Temp");
    const std::wstring target = tree.File(L"Temp\\real.tmp", 300);
    const std::wstring link = tree.Symlink(target, L"Temp\\sub\\alias.tmp");

    const CleanupCategory category = Scan(root);
    EXPECT_EQ(Paths(category), std::vector<std::wstring>{target});
    EXPECT_EQ(category.TotalBytes, 300u);
    ExpectOneLinkRecord(category, link);
}

TEST_F(FileLinkCapture, LinkNamedLikeAThumbnailDatabaseIsOneSkipInThumbnailMode) {
    const std::wstring target = tree.File(L"elsewhere\\data.bin", 4096);
    const std::wstring root = tree.Folder(L"Explorer");
    const std::wstring database = tree.File(L"Explorer\\thumbcache_32.db", 100);
    const std::wstring link = tree.Symlink(target, L"Explorer\\thumbcache_256.db");

    const CleanupCategory category = Scan(root, true);
    EXPECT_EQ(Paths(category), std::vector<std::wstring>{database});
    EXPECT_EQ(category.TotalBytes, 100u);
    ExpectOneLinkRecord(category, link);
}

// The root as the environment may spell it: the opened name comes back in the folders' own letter case.
TEST_F(FileLinkCapture, RootSpelledInAnotherLetterCaseStillCapturesItsFiles) {
    tree.File(L"Temp\\Mixed.tmp", 12);
    const std::wstring root = win::LowerCase(tree.Folder(L"Temp"));
    ASSERT_NE(root, tree.Path(L"Temp"));

    const CleanupCategory category = Scan(root);
    EXPECT_EQ(category.FileCount, 1u);
    EXPECT_EQ(category.TotalBytes, 12u);
    EXPECT_TRUE(category.Skipped.empty());
}

// Under Wine every file opened through the alias letter comes back under the scratch drive's letter, and so does
// the folder it was listed in: compared like with like, the files are captured and a link is still refused.
TEST_F(FileLinkCapture, RootOnAnAliasDriveCapturesItsFilesAndStillSkipsALink) {
    const std::wstring target = tree.File(L"outside\\target.bin", 4096);
    tree.File(L"Temp\\a.tmp", 10);
    tree.File(L"Temp\\sub\\b.tmp", 20);
    tree.Symlink(target, L"Temp\\link.bin");
    const std::wstring root = fixture::OnAliasDrive(tree.Folder(L"Temp"));

    const CleanupCategory category = Scan(root);
    EXPECT_EQ(Paths(category), (std::vector<std::wstring>{root + L"\\a.tmp", root + L"\\sub\\b.tmp"}));
    EXPECT_EQ(category.TotalBytes, 30u);
    ExpectOneLinkRecord(category, root + L"\\link.bin");
}

struct NameAnswer {
    const char* label;
    std::wstring (*answer)(const std::wstring& path);
};

// The test is made on the very handle the snapshot came from: a name answered for it alone decides.
TEST_F(FileLinkCapture, FileWhoseHandleNamesAnotherPlaceOrNoneIsOneLinkSkip) {
    const NameAnswer answers[] = {
        {"another file", [](const std::wstring& path) { return path + L".target"; }},
        {"the folder", [](const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }},
        {"no name", [](const std::wstring&) { return std::wstring(); }},
    };
    const std::wstring root = tree.Folder(L"Temp");
    const std::wstring kept = tree.File(L"Temp\\kept.tmp", 5);
    const std::wstring odd = tree.File(L"Temp\\odd.tmp", 7);
    for (const NameAnswer& answer : answers) {
        fixture::Hooks scoped;
        auto aimed = std::make_shared<HANDLE>(nullptr);
        scoped.Install<win::hook::FileOpened>([=](const std::wstring& path, HANDLE file) {
            if (path == odd) *aimed = file;
        });
        scoped.Install<win::hook::OpenedPath>([=](HANDLE file) -> std::optional<std::wstring> {
            if (file == *aimed) return answer.answer(odd);
            return std::nullopt;
        });
        const CleanupCategory category = Scan(root);
        EXPECT_EQ(Paths(category), std::vector<std::wstring>{kept}) << answer.label;
        ExpectOneLinkRecord(category, odd);
    }
}

} // namespace
