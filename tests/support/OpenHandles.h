#pragma once
// The operations layer's open file and find handles, counted when a test starts watching and compared later:
//
//     fixture::NoHandleLeftOpen noHandleLeftOpen;    // checks when its block ends: none left open since here
//     fixture::OpenHandles handles;                  // checks where the test says, e.g. while it holds some:
//     EXPECT_TRUE(handles.Opened(2));                // two more open now than when counted
//     EXPECT_TRUE(handles.Unchanged());
#include "win/Handles.h"

#include <gtest/gtest.h>

namespace fixture {

class OpenHandles {
public:
    ::testing::AssertionResult Opened(long more) const {
        const long now = win::OpenHandleCount();
        if (now == before_ + more) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << now << " handles open instead of " << before_ + more
                                             << (now > before_ + more ? ": a handle was left open" : "");
    }
    ::testing::AssertionResult Unchanged() const { return Opened(0); }

private:
    long before_ = win::OpenHandleCount();
};

// Checks when it goes. As a fixture member declared last it checks after the test body, before the tree goes; as
// a local, at the end of its block, after all that the test did behind it (OpenHandles checks at an earlier step).
class NoHandleLeftOpen {
public:
    NoHandleLeftOpen() = default;
    ~NoHandleLeftOpen() { EXPECT_TRUE(handles_.Unchanged()); }
    NoHandleLeftOpen(const NoHandleLeftOpen&) = delete;
    NoHandleLeftOpen& operator=(const NoHandleLeftOpen&) = delete;

private:
    OpenHandles handles_;
};

} // namespace fixture
