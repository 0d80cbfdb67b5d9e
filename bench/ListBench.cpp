// The result lists' own work: sorting 10,000 hits by each column, building the captured-files rows of a
// 100,000-file category and sorting them, opening their window, and saving 10,000 hits as CSV.
#include "BenchClock.h"
#include "analysis/CategoryListing.h"
#include "app/EntryListWindow.h"
#include "finder/HitExport.h"
#include "finder/HitTable.h"
#include "fs/DisplayOrder.h"
#include "support/TempTree.h"
#include "ui/Application.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kHits = 10000;
constexpr int kCapturedFiles = 100000;
constexpr int kRounds = 3;

// Shaped like a search's hits, largest first.
std::vector<finder::LargeFileHit> SearchedHits() {
    std::vector<finder::LargeFileHit> hits;
    for (int i = 0; i < kHits; ++i)
        hits.push_back({L"T:\\Daten\\Filme\\Ordner " + std::to_wstring(i % 97) + L"\\Film " +
                            std::to_wstring(i * 7 % kHits) + L".mkv",
                        (std::uint64_t{1} << 30) + static_cast<std::uint64_t>(i % 5000) * 4099});
    finder::SortLargestFirst(hits);
    return hits;
}

records::CleanupCategory CapturedCategory() {
    records::CleanupCategory category;
    category.Name = L"Temporäre Dateien";
    for (int i = 0; i < kCapturedFiles; ++i) {
        records::ScannedFile file;
        file.Path = L"C:\\Users\\Anwender\\AppData\\Local\\Temp\\Ordner " + std::to_wstring(i % 311) + L"\\datei" +
                    std::to_wstring(i) + L".tmp";
        file.Info.nFileSizeLow = static_cast<DWORD>(i * 37 % 100000);
        file.Info.nNumberOfLinks = 1;
        category.Files.push_back(std::move(file));
    }
    return category;
}

// Best of the rounds, in milliseconds; prepare runs before each round outside the clock.
double BestMs(const std::function<void()>& prepare, const std::function<void()>& work) {
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        prepare();
        const double start = Seconds();
        work();
        best = std::min(best, Seconds() - start);
    }
    return best * 1000;
}

void MeasureHitSort() {
    const std::vector<finder::LargeFileHit> searched = SearchedHits();
    finder::HitTable table(searched);
    const struct {
        const char* label;
        ui::ColumnSort order;
    } orders[] = {
        {"size, smallest first", {finder::kSizeColumn, false}}, {"size, largest first", {finder::kSizeColumn, true}},
        {"name, A to Z", {finder::kNameColumn, false}},         {"name, Z to A", {finder::kNameColumn, true}},
        {"path, A to Z", {finder::kPathColumn, false}},         {"path, Z to A", {finder::kPathColumn, true}},
    };
    // Each from the search's order, with no sort keys kept yet.
    for (const auto& o : orders)
        std::printf("sorting %d hits by %s: %.1f ms (best of %d)\n", kHits, o.label,
                    BestMs([&] { table.Show(); }, [&] { table.SortBy(o.order); }), kRounds);
    auto pathsAToZ = [&] { table.SortBy({finder::kPathColumn, false}); };
    auto pathsZToA = [&] { table.SortBy({finder::kPathColumn, true}); };
    std::printf("  again by path, the sort keys kept: %.1f ms\n", BestMs(pathsAToZ, pathsZToA));
    // What the sort keys save: the same path sort with one comparison call per pair.
    std::vector<finder::LargeFileHit> hits;
    const double direct = BestMs([&] { hits = searched; },
                                 [&] {
                                     std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
                                         return fs::CompareDisplayText(a.Path, b.Path) < 0;
                                     });
                                 });
    std::printf("the path sort with CompareStringEx per comparison instead of sort keys: %.1f ms\n", direct);
}

void MeasureCapturedRows() {
    const records::CleanupCategory category = CapturedCategory();
    double build = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const double start = Seconds();
        analysis::CategoryListing listing = analysis::CategoryListing::Captured(category);
        build = std::min(build, Seconds() - start);
        if (static_cast<size_t>(listing.RowCount()) != category.Files.size()) std::printf("wrong row count\n");
    }
    std::printf("building the captured-files rows of %d files: %.1f ms (best of %d)\n", kCapturedFiles, build * 1000,
                kRounds);

    analysis::CategoryListing listing = analysis::CategoryListing::Captured(category);
    auto timed = [&](const std::function<void()>& work) {
        const double start = Seconds();
        work();
        return (Seconds() - start) * 1000;
    };
    std::printf("  first sort by size: %.1f ms\n", timed([&] { listing.ClickColumn(1); }));
    std::printf("  first sort by path (makes the ranks from sort keys): %.1f ms\n",
                timed([&] { listing.ClickColumn(0); }));
    std::printf("  second sort by path (ranks kept): %.1f ms\n", timed([&] { listing.ClickColumn(0); }));
    std::printf("  the texts of one screen of 40 rows: %.3f ms\n", timed([&] {
                    for (int row = 0; row < 40; ++row)
                        for (int column = 0; column < static_cast<int>(listing.Columns().size()); ++column)
                            listing.CellText(row, column);
                }));
}

// The captured-files window of a 100,000-file category: from the menu's choice until it is shown and drawn.
void MeasureCapturedWindow() {
    ui::App().Initialize();
    const records::CleanupCategory category = CapturedCategory();
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        double shownAt = 0;
        const win::ScopedHook<app::EntryListWindow::WhileShown> whileShown([&](app::EntryListWindow& window) {
            shownAt = Seconds();
            window.Close();
        });
        const double start = Seconds();
        analysis::CategoryListing listing = analysis::CategoryListing::Captured(category);
        app::EntryListWindow window(nullptr, listing, listing.Caption());
        window.ShowModal();
        best = std::min(best, shownAt - start);
    }
    std::printf("opening the captured-files window of %d files: %.1f ms (best of %d)\n", kCapturedFiles, best * 1000,
                kRounds);
}

void MeasureExport() {
    fixture::TempTree tree;
    const std::vector<finder::LargeFileHit> hits = SearchedHits();
    const std::wstring target = tree.Path(finder::DefaultExportFileName());
    bool written = true;
    const double ms = BestMs([] {}, [&] { written = finder::ExportHits(hits, target).Written && written; });
    std::printf("saving %d hits as CSV: %.1f ms (best of %d)%s\n", kHits, ms, kRounds, written ? "" : " FAILED");
}

} // namespace

int main() {
    MeasureHitSort();
    MeasureCapturedRows();
    MeasureCapturedWindow();
    MeasureExport();
    return 0;
}
