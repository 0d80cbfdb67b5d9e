#pragma once
// Plays the window around a long operation: answers the cancel question from a flag, runs a hook at every
// message dispatch and records what the operation shows, in order.
#include "core/OperationHost.h"

#include <functional>
#include <string>
#include <vector>

namespace fixture {

class RecordingHost : public core::OperationHost {
public:
    bool cancel = false;
    int pumps = 0;
    std::function<void()> onPump;
    // "pump", "status <text>", "progress <position>", "details <line>", in the order they came.
    std::vector<std::wstring> events;
    std::vector<std::wstring> statuses;
    std::vector<int> progress;
    std::vector<std::wstring> details;

    bool CancelRequested() override { return cancel; }
    void ProcessMessages() override {
        events.push_back(L"pump");
        ++pumps;
        if (onPump) onPump();
    }
    void ShowStatus(const std::wstring& text) override {
        events.push_back(L"status " + text);
        statuses.push_back(text);
    }
    void ShowProgress(int position) override {
        events.push_back(L"progress " + std::to_wstring(position));
        progress.push_back(position);
    }
    void AddDetailsLine(const std::wstring& line) override {
        events.push_back(L"details " + line);
        details.push_back(line);
    }
    HWND Owner() override { return reinterpret_cast<HWND>(0x1234); }
};

} // namespace fixture
