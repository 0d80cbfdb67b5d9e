#include "app/Startup.h"

#include "app/MainForm.h"
#include "fs/FormatSize.h"
#include "ui/Application.h"

#include <memory>

int RunGuarded(const std::function<void()>& steps) {
    try {
        steps();
    } catch (const Exception& error) {
        ui::App().ShowException(error);
    } catch (...) {
        ui::App().ShowException(Exception(L""));
    }
    return 0;
}

void StartProgram() {
    ui::Application& application = ui::App();
    application.Initialize();
    // Sizes and the log's time follow the user's regional settings, read once.
    SetFormatSettings(ReadRegionalFormatSettings());
    application.MainFormOnTaskBar = true;
    std::unique_ptr<TForm1> Form1;
    application.CreateForm(Form1);
    application.Run();
}
