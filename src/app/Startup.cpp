#include "app/Startup.h"

#include "app/MainForm.h"
#include "fs/FormatSize.h"
#include "ui/Application.h"

#include <memory>

namespace app {

using fs::ReadRegionalFormatSettings;
using fs::SetFormatSettings;

int RunGuarded(const std::function<void()>& steps) {
    // The same display as for an exception escaping an event handler.
    ui::Guarded(steps);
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

} // namespace app
