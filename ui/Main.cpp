// Entry of corvane.exe: the application object, the main window and its message loop.
#include <windows.h>

#include <exception>
#include <utility>

#include "Application.h"
#include "FileDrop.h"
#include "StartupFile.h"
#include "Unit1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using corvane::ui::Application;
    Application.Initialize();
    Application.SetTitle(L"Corvane");
    try {
        const corvane::ui::OleSession ole;
        corvane::ui::TForm1 Form1(instance);
        if (auto source = corvane::ui::SourceFileFromCommandLine(GetCommandLineW())) {
            Form1.SetSourceFile(std::move(*source));
        }
        Application.SetMainWindow(Form1.Handle());
        Form1.Show();
        Application.Run();
    } catch (const std::exception& error) {
        Application.ShowException(error.what());
        return 1;
    }
    return 0;
}
