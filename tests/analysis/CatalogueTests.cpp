#include "analysis/Catalogue.h"

#include "support/FolderListing.h"
#include "support/Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using records::CategoryKind;
using records::CleanupCategory;

namespace {

using analysis::BuildCategoryList;
using analysis::ReadCatalogueBases;

using Row = std::pair<std::wstring, std::wstring>; // name, root

constexpr size_t kRecycleBin = 2; // the third record in every build

std::vector<Row> Rows(const std::vector<CleanupCategory>& categories) {
    std::vector<Row> rows;
    for (const CleanupCategory& category : categories)
        rows.emplace_back(category.Name, category.Path);
    return rows;
}

std::vector<Row> FixedHead(const fixture::Profile& profile) {
    return {
        {L"Benutzer: temporäre Dateien", profile.local + L"\\Temp"},
        {L"Windows: temporäre Dateien", profile.windows + L"\\Temp"},
        {L"Papierkorb", L""},
        {L"Windows-Fehlerberichte (Benutzer)", profile.local + L"\\Microsoft\\Windows\\WER"},
        {L"Windows-Fehlerberichte (System)", profile.programData + L"\\Microsoft\\Windows\\WER"},
        {L"Absturzdateien (Benutzer)", profile.local + L"\\CrashDumps"},
    };
}

std::vector<Row> FixedTail(const fixture::Profile& profile) {
    return {
        {L"DirectX: Shader-Cache", profile.local + L"\\D3DSCache"},
        {L"Miniaturansichten-Cache", profile.local + L"\\Microsoft\\Windows\\Explorer"},
    };
}

std::vector<Row> BrowserRows(const std::wstring& browser, const std::wstring& userData, const std::wstring& profile) {
    const std::wstring folder = userData + L"\\" + profile;
    return {
        {browser + L": Cache (" + profile + L")", folder + L"\\Cache"},
        {browser + L": Code Cache (" + profile + L")", folder + L"\\Code Cache"},
        {browser + L": GPU Cache (" + profile + L")", folder + L"\\GPUCache"},
    };
}

void Append(std::vector<Row>& rows, const std::vector<Row>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
}

// The listed names that are profiles, in listing order.
std::vector<std::wstring> Listed(const std::wstring& folder, const std::vector<std::wstring>& profiles) {
    std::vector<std::wstring> ordered;
    for (const std::wstring& name : fixture::ListedNames(folder))
        if (std::find(profiles.begin(), profiles.end(), name) != profiles.end()) ordered.push_back(name);
    return ordered;
}

TEST(Catalogue, WithoutBrowsersHasTheEightFixedRowsAndOnlyTheLastCapturesThumbnails) {
    fixture::Profile profile;
    std::vector<CleanupCategory> categories = BuildCategoryList(ReadCatalogueBases());

    std::vector<Row> expected = FixedHead(profile);
    Append(expected, FixedTail(profile));
    EXPECT_EQ(Rows(categories), expected);
    for (size_t i = 0; i < categories.size(); ++i) {
        const CleanupCategory& category = categories[i];
        EXPECT_EQ(category.Kind == CategoryKind::ThumbnailsOnly, i + 1 == categories.size()) << i;
        EXPECT_EQ(category.Kind == CategoryKind::RecycleBin, i == kRecycleBin) << i;
        EXPECT_EQ(category.TotalBytes + category.FileCount + category.SkippedCount, 0u) << i;
        EXPECT_FALSE(category.Incomplete || category.Missing) << i;
        EXPECT_TRUE(category.Files.empty()) << i;
    }
    EXPECT_EQ(categories[kRecycleBin].Name, L"Papierkorb");
}

TEST(Catalogue, BrowserProfilesAreDefaultAndProfileFoldersOnlyInListingOrder) {
    fixture::Profile profile;
    const std::wstring chrome = profile.tree.Folder(L"Local\\Google\\Chrome\\User Data");
    for (const wchar_t* name : {L"Default", L"Profile 1", L"Profile 12", L"Guest Profile", L"System Profile",
                                L"profile 2", L"Profile", L"default", L"Crashpad"})
        profile.tree.Folder(std::wstring(L"Local\\Google\\Chrome\\User Data\\") + name);
    profile.tree.File(L"Local\\Google\\Chrome\\User Data\\Profile 3", 10); // a file, not a profile
    const std::wstring elsewhere = profile.tree.Folder(L"Elsewhere\\Profile 4");
    profile.tree.Symlink(elsewhere, L"Local\\Google\\Chrome\\User Data\\Profile 5");
    const std::wstring edge = profile.tree.Folder(L"Local\\Microsoft\\Edge\\User Data\\Profile 2");

    std::vector<Row> expected = FixedHead(profile);
    for (const std::wstring& name : Listed(chrome, {L"Default", L"Profile 1", L"Profile 12"}))
        Append(expected, BrowserRows(L"Chrome", chrome, name));
    Append(expected, BrowserRows(L"Edge", edge.substr(0, edge.rfind(L'\\')), L"Profile 2"));
    Append(expected, FixedTail(profile));
    EXPECT_EQ(Rows(BuildCategoryList(ReadCatalogueBases())), expected);
}

TEST(Catalogue, UserDataRootThatIsALinkAddsNoRows) {
    fixture::Profile profile;
    const std::wstring real = profile.tree.Folder(L"RealEdge\\Default");
    profile.tree.Folder(L"Local\\Microsoft\\Edge");
    profile.tree.Symlink(real.substr(0, real.rfind(L'\\')), L"Local\\Microsoft\\Edge\\User Data");

    EXPECT_EQ(BuildCategoryList(ReadCatalogueBases()).size(), 8u);
}

TEST(Catalogue, EveryRealFirefoxSubfolderIsAProfileWhateverItsName) {
    fixture::Profile profile;
    const std::wstring profiles = profile.tree.Folder(L"Local\\Mozilla\\Firefox\\Profiles");
    profile.tree.Folder(L"Local\\Mozilla\\Firefox\\Profiles\\ab12.default-release");
    profile.tree.Folder(L"Local\\Mozilla\\Firefox\\Profiles\\Anything");
    profile.tree.File(L"Local\\Mozilla\\Firefox\\Profiles\\profiles.ini", 3);
    profile.tree.Symlink(profile.tree.Folder(L"Other"), L"Local\\Mozilla\\Firefox\\Profiles\\linked");

    std::vector<Row> expected = FixedHead(profile);
    for (const std::wstring& name : Listed(profiles, {L"ab12.default-release", L"Anything"}))
        expected.emplace_back(L"Firefox: Cache (" + name + L")", profiles + L"\\" + name + L"\\cache2");
    Append(expected, FixedTail(profile));
    EXPECT_EQ(Rows(BuildCategoryList(ReadCatalogueBases())), expected);
}

TEST(Catalogue, WithoutLocalApplicationDataItsRowsHaveEmptyRootsAndNoBrowserRowsAppear) {
    fixture::Profile profile;
    profile.tree.Folder(L"Local\\Google\\Chrome\\User Data\\Default");
    fixture::ScopedEnvironment unset(L"LOCALAPPDATA", std::nullopt);

    std::vector<Row> expected = {
        {L"Benutzer: temporäre Dateien", L""},
        {L"Windows: temporäre Dateien", profile.windows + L"\\Temp"},
        {L"Papierkorb", L""},
        {L"Windows-Fehlerberichte (Benutzer)", L""},
        {L"Windows-Fehlerberichte (System)", profile.programData + L"\\Microsoft\\Windows\\WER"},
        {L"Absturzdateien (Benutzer)", L""},
        {L"DirectX: Shader-Cache", L""},
        {L"Miniaturansichten-Cache", L""},
    };
    EXPECT_EQ(Rows(BuildCategoryList(ReadCatalogueBases())), expected);
}

} // namespace
