#pragma once
// The start-up sequence's exception guard.
#include <functional>

namespace app {

// Runs the start-up steps; an escaping program exception is shown with its message, anything else as an
// exception with an empty message. Returns the program's exit code, 0 in every case.
int RunGuarded(const std::function<void()>& steps);

// Initialize, MainFormOnTaskBar, CreateForm for the main window, Run.
void StartProgram();

} // namespace app
