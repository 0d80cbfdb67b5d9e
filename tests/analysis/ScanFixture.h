#pragma once
// What the scanner's tests share: one category scanned from a root through a recording host, and the check
// that a test leaves no handle of the operations layer open.
#include "analysis/CategoryScanner.h"
#include "records/CleanupCategory.h"
#include "support/OpenHandles.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <string>

namespace fixture {

inline records::CleanupCategory ScanRoot(const std::wstring& root, core::OperationHost& host,
                                         bool thumbnailsOnly = false) {
    records::CleanupCategory category;
    category.Name = L"Test";
    category.Path = root;
    category.Kind = thumbnailsOnly ? records::CategoryKind::ThumbnailsOnly : records::CategoryKind::Tree;
    analysis::ScanCategory(category, host);
    return category;
}

inline records::CleanupCategory ScanRoot(const std::wstring& root, bool thumbnailsOnly = false) {
    RecordingHost host;
    return ScanRoot(root, host, thumbnailsOnly);
}

} // namespace fixture
