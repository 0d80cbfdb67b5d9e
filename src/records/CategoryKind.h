#pragma once
// What kind of place a cleanup category is, which decides how the analysis reads it and the cleanup empties it.

namespace records {

// How the analysis and the cleanup treat a category. The catalogue sets it when it creates the record and
// nothing changes it afterwards.
enum class CategoryKind {
    Tree,           // the scanner walks the whole folder tree below Path; the cleanup deletes the captured files
    RecycleBin,     // the recycle bin of all drives, queried and emptied as a whole: no Path, no captured files
    ThumbnailsOnly, // only the thumbnail databases lying directly in Path; no subfolder is entered
};

// Whether the category's files are captured one by one (and deleted one by one after their check).
constexpr bool CapturesFiles(CategoryKind kind) {
    switch (kind) {
    case CategoryKind::Tree:
    case CategoryKind::ThumbnailsOnly:
        return true;
    case CategoryKind::RecycleBin:
        return false;
    }
    return false;
}

} // namespace records
