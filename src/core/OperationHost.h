#pragma once
// What a long operation (the analysis, the cleanup, the search) needs of the window around it. All three
// run on the window's thread; the window stays responsive only through ProcessMessages.
#include <windows.h>
#include <string>

namespace core {

class OperationHost {
public:
    virtual ~OperationHost() = default;
    // Asked at every check point: a message dispatch may have set the request since the last question.
    virtual bool CancelRequested() = 0;
    // Dispatches the pending window messages; the only place where a cancel request can arise.
    virtual void ProcessMessages() = 0;
    virtual void ShowStatus(const std::wstring& text) = 0;
    virtual void ShowProgress(int position) = 0;
    virtual void AddDetailsLine(const std::wstring& line) = 0;
    // Owner window of what the shell shows on the operation's behalf (the recycle bin's emptying).
    virtual HWND Owner() = 0;
};

} // namespace core
