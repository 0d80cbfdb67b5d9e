#include "support/TempTree.h"

#include "support/UnixTools.h"

#include <atomic>
#include <stdexcept>

namespace fixture {

namespace {

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

void MakeFolders(const std::wstring& path) {
    size_t start = 3;
    while (true) {
        size_t next = path.find(L'\\', start);
        std::wstring prefix = path.substr(0, next);
        if (::GetFileAttributesW(prefix.c_str()) == INVALID_FILE_ATTRIBUTES)
            Require(::CreateDirectoryW(prefix.c_str(), nullptr), "cannot create a fixture folder");
        if (next == std::wstring::npos) return;
        start = next + 1;
    }
}

std::wstring ParentOf(const std::wstring& path) {
    return path.substr(0, path.rfind(L'\\'));
}

void RemoveLinuxSide(const std::wstring& path) {
    Require(RunShell("rm -rf " + ShellQuote(UnixPath(path))), "cannot remove a fixture tree");
}

} // namespace

TempTree::TempTree(wchar_t drive) {
    static std::atomic<unsigned> serial{0};
    wchar_t name[64];
    swprintf(name, 64, L"%lc:\\fx-%lu-%u", drive, ::GetCurrentProcessId(), serial++);
    root_ = name;
    MakeFolders(root_);
}

TempTree::~TempTree() {
    try {
        RemoveLinuxSide(root_);
    } catch (...) {
    }
}

std::wstring TempTree::Path(std::wstring_view relative) const {
    return relative.empty() ? root_ : root_ + L"\\" + std::wstring(relative);
}

std::wstring TempTree::Folder(std::wstring_view relative) const {
    std::wstring path = Path(relative);
    MakeFolders(path);
    return path;
}

std::wstring TempTree::File(std::wstring_view relative, std::uint64_t size, DWORD attributes) const {
    std::wstring path = Path(relative);
    MakeFolders(ParentOf(path));
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    Require(file != INVALID_HANDLE_VALUE, "cannot create a fixture file");
    // A few real bytes, then the size set by moving the end: Linux keeps the rest as a hole.
    char head[64] = "fixture";
    DWORD written = 0;
    ::WriteFile(file, head, static_cast<DWORD>(size < sizeof head ? size : sizeof head), &written, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    bool sized = ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
    ::CloseHandle(file);
    Require(sized, "cannot size a fixture file");
    if (attributes) SetAttributes(path, attributes);
    return path;
}

std::wstring TempTree::FileWithBytes(std::wstring_view relative, std::string_view bytes) const {
    std::wstring path = Path(relative);
    MakeFolders(ParentOf(path));
    Rewrite(path, bytes);
    return path;
}

std::vector<std::wstring> TempTree::Files(std::wstring_view folder, int count, std::uint64_t size,
                                          const std::string& namePattern) const {
    const std::wstring parent = Folder(folder);
    Require(MakeFiles(parent, count, size, namePattern), "cannot make fixture files");
    // The same names as seq gives them (the pattern is plain ASCII).
    const std::wstring pattern(namePattern.begin(), namePattern.end());
    std::vector<std::wstring> paths;
    for (int i = 1; i <= count; ++i) {
        wchar_t name[MAX_PATH];
        swprintf(name, MAX_PATH, pattern.c_str(), static_cast<double>(i));
        paths.push_back(parent + L"\\" + name);
    }
    return paths;
}

bool MakeFiles(const std::wstring& folder, int count, std::uint64_t size, const std::string& namePattern) {
    const std::string unixFolder = ShellQuote(UnixPath(folder));
    return RunShell("mkdir -p " + unixFolder + " && cd " + unixFolder + " && /usr/bin/seq -f " +
                    ShellQuote(namePattern) + " 1 " + std::to_string(count) +
                    " | /usr/bin/xargs /usr/bin/truncate -s " + std::to_string(size));
}

std::wstring TempTree::HardLink(std::wstring_view existing, std::wstring_view relative) const {
    std::wstring path = Path(relative);
    MakeFolders(ParentOf(path));
    Require(::CreateHardLinkW(path.c_str(), Path(existing).c_str(), nullptr), "cannot make a hard link");
    return path;
}

std::wstring TempTree::Symlink(const std::wstring& target, std::wstring_view relative) const {
    std::wstring path = Path(relative);
    MakeFolders(ParentOf(path));
    Require(RunShell("ln -sfn " + ShellQuote(UnixPath(target)) + " " + ShellQuote(UnixPath(path))),
            "cannot make a Linux symlink");
    return path;
}

namespace {

void EmptyDrive(const std::wstring& root) {
    std::string folder = ShellQuote(UnixPath(root));
    Require(RunShell("rm -rf " + folder + "/* " + folder + "/.[!.]*"), "cannot empty a test drive");
}

} // namespace

ClearedDrive::ClearedDrive(wchar_t drive) : drive_(drive) {
    wchar_t name[64];
    swprintf(name, 64, L"Local\\OrdaxoTestDrive%lc", drive);
    owner_ = ::CreateMutexW(nullptr, FALSE, name);
    Require(owner_ != nullptr, "cannot make the drive's mutex");
    // An abandoned mutex (a test process that died) is taken over as it is.
    DWORD waited = ::WaitForSingleObject(owner_, 10 * 60 * 1000);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        ::CloseHandle(owner_);
        throw std::runtime_error("another test process holds the drive");
    }
    try {
        EmptyDrive(Root());
    } catch (...) {
        ::ReleaseMutex(owner_);
        ::CloseHandle(owner_);
        throw;
    }
}

ClearedDrive::~ClearedDrive() {
    try {
        EmptyDrive(Root());
    } catch (...) {
    }
    ::ReleaseMutex(owner_);
    ::CloseHandle(owner_);
}

std::string ReadBytes(const std::wstring& path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    ::CloseHandle(file);
    return bytes;
}

bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void SetAttributes(const std::wstring& path, DWORD attributes) {
    Require(::SetFileAttributesW(path.c_str(), attributes), "cannot set fixture attributes");
}

void Rewrite(const std::wstring& path, std::string_view bytes) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    Require(file != INVALID_HANDLE_VALUE, "cannot write a fixture file");
    DWORD written = 0;
    bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    Require(ok && written == bytes.size(), "cannot write a fixture file");
}

void Remove(const std::wstring& path) {
    RemoveLinuxSide(path);
}

} // namespace fixture
