// Verified deletion of captured files against a plain DeleteFileW loop on an identical tree, in one run.
// Every file lies four folders below the drive root, so each verified attempt pins four folders.
#include "BenchClock.h"
#include "cleanup/Capture.h"
#include "cleanup/VerifiedDelete.h"
#include "support/Hooks.h"
#include "support/TempTree.h"
#include "win/Files.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using cleanup::DeleteCapturedFile;
using records::ScannedFile;

namespace {

constexpr int kDefaultFiles = 20000;
constexpr int kFirstLevel = 4;
constexpr int kSecondLevel = 5;
constexpr size_t kSlice = 500;

// root\aN\bN\cN\fN.tmp: the tree root is the first folder below the drive root, c the fourth.
std::vector<std::wstring> MakeTree(const fixture::TempTree& tree, int files) {
    std::vector<std::wstring> paths;
    paths.reserve(files);
    for (int i = 0; i < files; ++i) {
        int leaf = i / 100;
        std::wstring relative =
            L"a" + std::to_wstring(leaf % kFirstLevel) + L"\\b" + std::to_wstring(leaf / kFirstLevel % kSecondLevel) +
            L"\\c" + std::to_wstring(leaf / (kFirstLevel * kSecondLevel)) + L"\\f" + std::to_wstring(i) + L".tmp";
        paths.push_back(tree.File(relative, 16));
    }
    return paths;
}

std::vector<ScannedFile> CaptureAll(const std::vector<std::wstring>& paths) {
    std::vector<ScannedFile> files;
    files.reserve(paths.size());
    for (const std::wstring& path : paths)
        files.push_back(fixture::Capture(path));
    return files;
}

struct Timing {
    int deleted = 0;
    double seconds = 0;
    double Rate() const { return seconds > 0 ? deleted / seconds : 0; }
};

void DeleteVerified(const std::vector<ScannedFile>& files, size_t from, size_t to, Timing& t) {
    double start = Seconds();
    for (size_t i = from; i < to; ++i)
        t.deleted += DeleteCapturedFile(files[i]);
    t.seconds += Seconds() - start;
}

void DeletePlain(const std::vector<std::wstring>& paths, size_t from, size_t to, Timing& t) {
    double start = Seconds();
    for (size_t i = from; i < to; ++i)
        t.deleted += ::DeleteFileW(paths[i].c_str()) != FALSE;
    t.seconds += Seconds() - start;
}

// The resolved-name queries answered at once from the path just opened (the drive root's from its path): what
// the name checks cost.
void DeleteVerifiedWithoutNameQuery(const std::vector<ScannedFile>& files, size_t from, size_t to, Timing& t) {
    fixture::Hooks o;
    std::wstring current;
    o.Install<win::hook::FileOpened>([&](const std::wstring& path, HANDLE) { current = path; });
    o.Install<win::hook::OpenedPath>([&](HANDLE) -> std::optional<std::wstring> { return current; });
    o.Install<win::hook::OpenedFolderPath>(
        [](const std::wstring& root) -> std::optional<std::wstring> { return root; });
    DeleteVerified(files, from, to, t);
}

void Print(const char* what, const Timing& t) {
    std::printf("%-44s %6d files  %8.2f s  %9.0f files/s\n", what, t.deleted, t.seconds, t.Rate());
}

} // namespace

int main(int argc, char** argv) {
    int files = argc > 1 ? std::atoi(argv[1]) : kDefaultFiles;
    fixture::TempTree verifiedTree, plainTree, unresolvedTree;
    std::printf("Building three trees of %d files at folder depth 4 ...\n", files);
    std::vector<ScannedFile> captured = CaptureAll(MakeTree(verifiedTree, files));
    std::vector<std::wstring> plain = MakeTree(plainTree, files);
    std::vector<ScannedFile> unresolved = CaptureAll(MakeTree(unresolvedTree, files));

    // The three loops take turns in slices, so that the file system's warming up and drifting under Wine
    // falls on all of them alike.
    Timing verified, baseline, withoutName;
    for (size_t from = 0; from < static_cast<size_t>(files); from += kSlice) {
        size_t to = std::min(from + kSlice, static_cast<size_t>(files));
        DeleteVerified(captured, from, to, verified);
        DeletePlain(plain, from, to, baseline);
        DeleteVerifiedWithoutNameQuery(unresolved, from, to, withoutName);
    }

    Print("DeleteCapturedFile", verified);
    Print("DeleteFileW loop", baseline);
    Print("DeleteCapturedFile, resolved name not queried", withoutName);
    std::printf("ratio verified / plain: %.3f\n", baseline.Rate() > 0 ? verified.Rate() / baseline.Rate() : 0.0);
    std::printf("ratio without the name query / plain: %.3f\n",
                baseline.Rate() > 0 ? withoutName.Rate() / baseline.Rate() : 0.0);
    bool complete = verified.deleted == files && baseline.deleted == files && withoutName.deleted == files;
    if (!complete) std::printf("not every file was deleted\n");
    return complete ? 0 : 1;
}
