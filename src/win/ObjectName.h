#pragma once
// A file object's kernel name turned back into the DOS path it stands for.
#include <functional>
#include <string>
#include <string_view>

namespace win {

// "\??\X:\rest" gives "X:\rest" (the form Wine answers with); "\Device\...\rest" gives "X:\rest" for the drive
// letter X whose device name (as deviceOfDrive answers for "X:") is followed by a backslash there (the form
// Windows answers with). Anything else, a UNC name among them, gives an empty text.
std::wstring DosPathFromObjectName(std::wstring_view objectName,
                                   const std::function<std::wstring(const std::wstring& drive)>& deviceOfDrive);

} // namespace win
