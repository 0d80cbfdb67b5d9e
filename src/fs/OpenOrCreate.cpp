#include "fs/OpenOrCreate.h"

namespace win {

OpenResult OpenOrCreateFile(const std::wstring& path, DWORD access, DWORD share, DWORD flags) {
    OpenResult created = CreateFile(path, access, share, CREATE_NEW, flags);
    if (created.file || (created.error != ERROR_FILE_EXISTS && created.error != ERROR_ALREADY_EXISTS)) return created;
    return CreateFile(path, access, share, OPEN_EXISTING, flags);
}

} // namespace win
