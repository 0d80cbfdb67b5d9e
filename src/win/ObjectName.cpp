#include "win/ObjectName.h"

#include <windows.h>

namespace win {

namespace {

bool IsDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() &&
           ::CompareStringOrdinal(text.data(), static_cast<int>(prefix.size()), prefix.data(),
                                  static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

} // namespace

std::wstring DosPathFromObjectName(std::wstring_view objectName,
                                   const std::function<std::wstring(const std::wstring& drive)>& deviceOfDrive) {
    constexpr std::wstring_view kDosDevices = L"\\??\\";
    if (objectName.starts_with(kDosDevices)) {
        std::wstring_view path = objectName.substr(kDosDevices.size());
        if (path.size() < 3 || !IsDriveLetter(path[0]) || path[1] != L':' || path[2] != L'\\') return {};
        return std::wstring(path);
    }
    constexpr std::wstring_view kDevice = L"\\Device\\";
    if (!StartsWithIgnoringCase(objectName, kDevice)) return {};
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        const std::wstring drive{letter, L':'};
        const std::wstring device = deviceOfDrive(drive);
        if (device.empty() || !StartsWithIgnoringCase(objectName, device)) continue;
        if (objectName.size() <= device.size() || objectName[device.size()] != L'\\') continue;
        return drive + std::wstring(objectName.substr(device.size()));
    }
    return {};
}

} // namespace win
