#pragma once
// Stands in for the shell: records every ShellExecuteW call with all of its arguments, as the operations layer
// makes it, and answers with answer instead of starting anything.
#include "win/Shell.h"

#include <string>
#include <vector>

namespace fixture {

struct ShellCall {
    HWND owner = nullptr;
    std::wstring verb;
    std::wstring file;
    bool hasParameters = false; // a parameters text was handed on (even an empty one)
    bool hasDirectory = false;  // a working folder was handed on (even an empty one)
    int show = -1;
};

class ShellRecorder {
public:
    explicit ShellRecorder(INT_PTR answerWith = 42) : answer(answerWith) {}
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    INT_PTR answer; // above 32 is success, as ShellExecuteW reports it
    std::vector<ShellCall> calls;

private:
    win::ScopedHook<win::hook::ShellExecuteW> shell_{[this](HWND owner, const wchar_t* verb, const wchar_t* file,
                                                            const wchar_t* parameters, const wchar_t* directory,
                                                            int show) -> std::optional<INT_PTR> {
        calls.push_back(
            {owner, verb ? verb : L"", file ? file : L"", parameters != nullptr, directory != nullptr, show});
        return answer;
    }};
};

} // namespace fixture
