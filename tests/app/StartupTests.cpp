// The start-up: the guard around it, a constructor that fails, and the real program started from another
// process.
#include "FormHarness.h"
#include "WindowChecks.h"

#include "app/Startup.h"
#include "support/FormatSettings.h"
#include "support/Hooks.h"
#include "win/Environment.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using app::RunGuarded;
using app::StartProgram;
using core::Exception;

TEST(StartUpGuard, ShowsTheProgramsExceptionOrAnEmptyOneAndReturnsZero) {
    std::vector<win::MessageBoxRequest> boxes;
    win::ScopedHook<win::hook::MessageBox> hook([&](const win::MessageBoxRequest& r) {
        boxes.push_back(r);
        return IDOK;
    });
    EXPECT_EQ(RunGuarded([] { throw Exception(L"Start fehlgeschlagen."); }), 0);
    EXPECT_EQ(RunGuarded([] { throw std::runtime_error("x"); }), 0);
    EXPECT_EQ(RunGuarded([] {}), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"Start fehlgeschlagen.");
    EXPECT_EQ(boxes[1].text, L"");
    EXPECT_EQ(boxes[1].caption, ui::App().Title());
}

TEST(StartUpGuard, ConstructorFailureIsShownAndNoWindowStaysBehind) {
    fixture::ScopedFormatSettings saved; // the start-up reads the regional settings
    std::vector<win::MessageBoxRequest> boxes;
    win::ScopedHook<win::hook::MessageBox> hook([&](const win::MessageBoxRequest& r) {
        boxes.push_back(r);
        return IDOK;
    });
    fixture::Hooks o;
    // The catalogue reads the environment while the window is being built.
    o.Install<win::hook::EnvironmentVariable>(
        [](const wchar_t*) -> std::optional<std::wstring> { throw Exception(L"Umgebung nicht lesbar."); });
    EXPECT_EQ(RunGuarded(StartProgram), 0); // returns instead of entering the message loop
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Umgebung nicht lesbar.");
    EXPECT_EQ(FindProcessWindow(GetCurrentProcessId(), L"TForm1", L"Ordaxo 0.4 BETA"), nullptr);
    EXPECT_EQ(ui::App().MainForm(), nullptr);
}

// ---- the real program, seen from another process ----

namespace {

// The program started as a second process; ended if still running, and its handles closed, on every way
// out of the test.
class StartedProgram {
public:
    explicit StartedProgram(const wchar_t* path) {
        std::wstring command = L"\"" + std::wstring(path) + L"\"";
        STARTUPINFOW startup{sizeof startup};
        if (!CreateProcessW(path, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_)) {
            error_ = GetLastError();
            info_ = {};
        }
    }
    ~StartedProgram() {
        if (!info_.hProcess) return;
        if (WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(info_.hProcess, 1);
            WaitForSingleObject(info_.hProcess, 5000);
        }
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return info_.hProcess != nullptr; }
    DWORD StartError() const { return error_; }
    HANDLE Process() const { return info_.hProcess; }
    DWORD Id() const { return info_.dwProcessId; }

private:
    PROCESS_INFORMATION info_{};
    DWORD error_ = 0;
};

std::vector<std::pair<std::wstring, std::wstring>> ChildCaptions(HWND window) {
    std::vector<std::pair<std::wstring, std::wstring>> children;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) {
            wchar_t text[256] = {};
            GetWindowTextW(child, text, 256);
            reinterpret_cast<std::vector<std::pair<std::wstring, std::wstring>>*>(data)->emplace_back(ClassOf(child),
                                                                                                      text);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

} // namespace

TEST(EndToEnd, ProgramShowsItsWindowToAnotherProcessAndClosesOnRequest) {
    // The build copies Ordaxo.exe onto the test prefix's drive Y:.
    StartedProgram program(L"Y:\\Ordaxo.exe");
    ASSERT_TRUE(program.Started()) << program.StartError();
    HWND window = nullptr;
    for (int i = 0; i < 400 && !window; ++i) {
        if (WaitForSingleObject(program.Process(), 50) == WAIT_OBJECT_0) break;
        window = FindProcessWindow(program.Id(), nullptr, L"Ordaxo 0.4 BETA", true);
    }
    ASSERT_NE(window, nullptr) << "no window with the program's caption";
    // Give the window a moment to finish its start-up before reading it.
    Sleep(200);
    auto children = ChildCaptions(window);
    auto has = [&](const wchar_t* className, const std::wstring& caption) {
        for (const auto& [cls, text] : children)
            if (lstrcmpiW(cls.c_str(), className) == 0 && text == caption) return true;
        return false;
    };
    for (const wchar_t* button :
         {L"Analysieren", L"Abbrechen", L"Details ein / aus", L"Rechtliches", L"Bereinigen", L"Alle auswählen",
          L"Auswahl aufheben", L"Als Administrator starten", L"Dateien suchen", L"Speicherort im Explorer öffnen"})
        EXPECT_TRUE(has(L"Button", button)) << std::wstring(button).c_str();
    for (const wchar_t* label :
         {L"ORDAXO", L"Bereit zur Analyse.", L"Ausgewählt: 0 B", L"Laufwerk", L"Mindestgröße", L"Bereit."})
        EXPECT_TRUE(has(L"Static", label));
    bool driveSummary = false;
    for (const auto& [cls, text] : children)
        driveSummary |= text.starts_with(L"Systemlaufwerk ") || text == L"Laufwerksinformationen nicht verfügbar.";
    EXPECT_TRUE(driveSummary);
    EXPECT_TRUE(has(L"SysTabControl32", L""));
    // A list view does not show its window text: it is the name screen readers give it.
    EXPECT_TRUE(has(L"SysListView32", L"Kategorien"));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(program.Process(), 20000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(program.Process(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
}
