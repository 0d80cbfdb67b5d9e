// Ordaxo.exe as it is downloaded, read as a file: German resources with the licence named, the icon for scaled
// displays, no debug data and no link time in its header (two builds of one commit are the same bytes).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The build copies Ordaxo.exe onto the test prefix's drive Y:.
const wchar_t* const kProgram = L"Y:\\Ordaxo.exe";
const WORD kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

struct ModuleCloser {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ResourceModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleCloser>;

ResourceModule LoadResources() {
    return ResourceModule(LoadLibraryExW(kProgram, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

struct Resource {
    ULONG_PTR type;
    WORD language;
};

std::vector<Resource> EveryResource(HMODULE module) {
    std::vector<Resource> found;
    EnumResourceTypesW(
        module,
        [](HMODULE m, LPWSTR type, LONG_PTR list) -> BOOL {
            EnumResourceNamesW(
                m, type,
                [](HMODULE m, LPCWSTR type, LPWSTR name, LONG_PTR list) -> BOOL {
                    EnumResourceLanguagesW(
                        m, type, name,
                        [](HMODULE, LPCWSTR type, LPCWSTR, WORD language, LONG_PTR list) -> BOOL {
                            reinterpret_cast<std::vector<Resource>*>(list)->push_back(
                                {reinterpret_cast<ULONG_PTR>(type), language});
                            return TRUE;
                        },
                        list);
                    return TRUE;
                },
                list);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&found));
    return found;
}

std::vector<BYTE> VersionInfo() {
    DWORD ignored = 0;
    std::vector<BYTE> data(GetFileVersionInfoSizeW(kProgram, &ignored));
    if (data.empty() || !GetFileVersionInfoW(kProgram, 0, static_cast<DWORD>(data.size()), data.data())) data.clear();
    return data;
}

std::wstring VersionString(const std::vector<BYTE>& info, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040704B0\\") + name;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) return L"";
    return static_cast<const wchar_t*>(value);
}

// The icon sizes of the group Explorer shows (a width of 0 stands for 256).
std::set<int> IconSizes(HMODULE module) {
#pragma pack(push, 2)
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
#pragma pack(pop)
    std::set<int> sizes;
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    if (!group) return sizes;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    WORD count = 0;
    std::memcpy(&count, data + 4, sizeof count);
    for (WORD i = 0; i < count; ++i) {
        GroupEntry entry;
        std::memcpy(&entry, data + 6 + i * sizeof entry, sizeof entry);
        sizes.insert(entry.width == 0 ? 256 : entry.width);
    }
    return sizes;
}

// The PE header and the section names, long names (".gnu_debuglink", ".debug_info") read from the string table.
struct ProgramImage {
    IMAGE_FILE_HEADER header{};
    std::vector<std::string> sections;
    std::string debugLink; // the file name that .gnu_debuglink names
};

ProgramImage ReadImage() {
    std::ifstream in(std::filesystem::path(kProgram), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ProgramImage image;
    if (bytes.size() < 0x40) return image;
    LONG peOffset = 0;
    std::memcpy(&peOffset, bytes.data() + 0x3C, sizeof peOffset);
    if (peOffset < 0 || bytes.size() < peOffset + 4 + sizeof image.header) return image;
    std::memcpy(&image.header, bytes.data() + peOffset + 4, sizeof image.header);
    const size_t strings = image.header.PointerToSymbolTable + image.header.NumberOfSymbols * 18;
    const size_t table = peOffset + 4 + sizeof image.header + image.header.SizeOfOptionalHeader;
    if (bytes.size() < table + image.header.NumberOfSections * sizeof(IMAGE_SECTION_HEADER)) return image;
    for (WORD i = 0; i < image.header.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER section;
        std::memcpy(&section, bytes.data() + table + i * sizeof section, sizeof section);
        std::string name(reinterpret_cast<const char*>(section.Name),
                         strnlen(reinterpret_cast<const char*>(section.Name), 8));
        if (name.starts_with("/")) name = bytes.c_str() + strings + std::stoul(name.substr(1));
        if (name == ".gnu_debuglink") image.debugLink = bytes.c_str() + section.PointerToRawData;
        image.sections.push_back(name);
    }
    return image;
}

} // namespace

TEST(ProgramFile, EveryResourceIsGerman) {
    ResourceModule module = LoadResources();
    ASSERT_TRUE(module) << GetLastError();
    std::set<ULONG_PTR> types;
    for (const Resource& resource : EveryResource(module.get())) {
        EXPECT_EQ(resource.language, kGerman) << "resource type " << resource.type;
        types.insert(resource.type);
    }
    for (LPCWSTR type : {RT_MANIFEST, RT_ICON, RT_GROUP_ICON, RT_VERSION})
        EXPECT_TRUE(types.contains(reinterpret_cast<ULONG_PTR>(type))) << reinterpret_cast<ULONG_PTR>(type);
}

TEST(ProgramFile, VersionResourceIsGermanAndNamesTheLicence) {
    std::vector<BYTE> info = VersionInfo();
    ASSERT_FALSE(info.empty()) << GetLastError();
    void* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &translation, &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(static_cast<const WORD*>(translation)[0], kGerman);
    EXPECT_EQ(static_cast<const WORD*>(translation)[1], 1200); // UTF-16
    const std::wstring copyright = VersionString(info, L"LegalCopyright");
    // The sign arrives as one character only when the resource compiler read the file as UTF-8.
    EXPECT_TRUE(copyright.starts_with(L"\u00A9 ")) << copyright.c_str();
    EXPECT_NE(copyright.find(L"the Ordaxo authors"), std::wstring::npos) << copyright.c_str(); // as in LICENSE
    EXPECT_NE(copyright.find(L"MIT-Lizenz"), std::wstring::npos) << copyright.c_str();
    EXPECT_EQ(VersionString(info, L"ProductVersion"), L"0.4 BETA");
}

TEST(ProgramFile, IconHasTheSizesOfScaledDisplays) {
    ResourceModule module = LoadResources();
    ASSERT_TRUE(module) << GetLastError();
    // 20 and 24: the small icon at 125 % and 150 %; 40 and 64: the large one at 125 % and 200 %.
    EXPECT_EQ(IconSizes(module.get()), (std::set<int>{16, 20, 24, 32, 40, 48, 64, 256}));
}

TEST(ProgramFile, CarriesNoDebugDataButNamesItsDebugFile) {
    const ProgramImage image = ReadImage();
    ASSERT_FALSE(image.sections.empty());
    for (const std::string& name : image.sections)
        EXPECT_FALSE(name.starts_with(".debug")) << name;
    EXPECT_EQ(image.header.NumberOfSymbols, 0u);
    EXPECT_EQ(image.debugLink, "Ordaxo.exe.debug");
}

TEST(ProgramFile, HeaderHoldsNoLinkTime) {
    EXPECT_EQ(ReadImage().header.TimeDateStamp, 0u);
}
