#include "app/Startup.h"

#include <windows.h>

// The program reads no command line.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return app::RunGuarded(app::StartProgram);
}
