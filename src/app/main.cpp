#include "app/MainForm.h"
#include "fs/FormatSize.h"
#include "ui/Application.h"

#include <memory>

// Start-up: the application object, the main window and the message loop, inside one exception guard.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::unique_ptr<TForm1> Form1;
    try {
        ui::Application& application = ui::App();
        application.Initialize();
        SetFormatSettings(ReadRegionalFormatSettings());
        application.MainFormOnTaskBar = true;
        application.CreateForm(Form1);
        application.Run();
    } catch (const Exception& error) {
        ui::App().ShowException(error);
    } catch (...) {
        ui::App().ShowException(Exception(L""));
    }
    return 0;
}
