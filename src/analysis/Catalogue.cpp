#include "analysis/Catalogue.h"

#include "fs/FileRules.h"
#include "fs/EntryName.h"
#include "fs/SafePath.h"
#include "win/Environment.h"
#include "win/Files.h"

namespace analysis {

using fs::IsSafeLocalDirectory;
using fs::JoinPath;
using records::CategoryKind;
using records::CleanupCategory;

namespace {

// Chrome and Edge keep other folders beside the profiles ("Guest Profile", "System Profile", caches of
// their own); the comparison is exact and case-sensitive on purpose.
bool IsBrowserProfileName(const std::wstring& name) {
    static const std::wstring kProfilePrefix = L"Profile ";
    return name == L"Default" || name.starts_with(kProfilePrefix);
}

// Lists a folder that passed the safe-path check, in the file system's order; nothing when it cannot start.
void ForEachEntry(const std::wstring& folder, const std::function<void(const WIN32_FIND_DATAW&)>& visit) {
    WIN32_FIND_DATAW entry{};
    win::FindResult listing = win::FindFirst(JoinPath(folder, L"*"), entry);
    if (!listing.find) return;
    do {
        visit(entry);
    } while (win::FindNext(listing.find, entry) == ERROR_SUCCESS);
}

} // namespace

CatalogueBases ReadCatalogueBases() {
    return {win::EnvironmentVariable(L"LOCALAPPDATA"), win::EnvironmentVariable(L"ProgramData"),
            win::WindowsDirectory()};
}

CleanupCategory NewCategory(const std::wstring& name, const std::wstring& root) {
    CleanupCategory category;
    category.Name = name;
    category.Path = root;
    return category;
}

void BuildCatalogue(const CatalogueBases& bases, const AddCategoryFunction& addCategory,
                    const AddBrowserFunction& addBrowserCacheCategories) {
    const std::wstring& local = bases.localAppData;
    addCategory(L"Benutzer: temporäre Dateien", JoinPath(local, L"Temp"));
    addCategory(L"Windows: temporäre Dateien", JoinPath(bases.windows, L"Temp"));
    addCategory(L"Papierkorb", L"").Kind = CategoryKind::RecycleBin;
    addCategory(L"Windows-Fehlerberichte (Benutzer)", JoinPath(local, L"Microsoft\\Windows\\WER"));
    addCategory(L"Windows-Fehlerberichte (System)", JoinPath(bases.programData, L"Microsoft\\Windows\\WER"));
    addCategory(L"Absturzdateien (Benutzer)", JoinPath(local, L"CrashDumps"));
    addBrowserCacheCategories(L"Chrome", JoinPath(local, L"Google\\Chrome\\User Data"));
    addBrowserCacheCategories(L"Edge", JoinPath(local, L"Microsoft\\Edge\\User Data"));
    AddFirefoxCategories(JoinPath(local, L"Mozilla\\Firefox\\Profiles"), addCategory);
    addCategory(L"DirectX: Shader-Cache", JoinPath(local, L"D3DSCache"));
    addCategory(L"Miniaturansichten-Cache", JoinPath(local, L"Microsoft\\Windows\\Explorer")).Kind =
        CategoryKind::ThumbnailsOnly;
}

void AddBrowserCacheCategories(const std::wstring& browser, const std::wstring& userDataRoot,
                               const AddCategoryFunction& addCategory) {
    if (!IsSafeLocalDirectory(userDataRoot)) return;
    ForEachEntry(userDataRoot, [&](const WIN32_FIND_DATAW& entry) {
        const std::wstring name = entry.cFileName;
        if (!fs::IsPlainDirectory(entry.dwFileAttributes) || !IsBrowserProfileName(name) ||
            !fs::IsJoinableEntryName(name))
            return;
        const std::wstring profile = JoinPath(userDataRoot, name);
        addCategory(browser + L": Cache (" + name + L")", JoinPath(profile, L"Cache"));
        addCategory(browser + L": Code Cache (" + name + L")", JoinPath(profile, L"Code Cache"));
        addCategory(browser + L": GPU Cache (" + name + L")", JoinPath(profile, L"GPUCache"));
    });
}

void AddFirefoxCategories(const std::wstring& profilesRoot, const AddCategoryFunction& addCategory) {
    if (!IsSafeLocalDirectory(profilesRoot)) return;
    ForEachEntry(profilesRoot, [&](const WIN32_FIND_DATAW& entry) {
        const std::wstring name = entry.cFileName;
        // "." and ".." are not joinable names either.
        if (!fs::IsPlainDirectory(entry.dwFileAttributes) || !fs::IsJoinableEntryName(name)) return;
        addCategory(L"Firefox: Cache (" + name + L")", JoinPath(JoinPath(profilesRoot, name), L"cache2"));
    });
}

std::vector<CleanupCategory> BuildCategoryList(const CatalogueBases& bases) {
    std::vector<CleanupCategory> categories;
    AddCategoryFunction add = [&](const std::wstring& name, const std::wstring& root) -> CleanupCategory& {
        categories.push_back(NewCategory(name, root));
        return categories.back();
    };
    BuildCatalogue(bases, add, [&](const std::wstring& browser, const std::wstring& userDataRoot) {
        AddBrowserCacheCategories(browser, userDataRoot, add);
    });
    return categories;
}

} // namespace analysis
