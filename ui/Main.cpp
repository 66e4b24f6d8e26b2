// Entry of corvane.exe: the application object, the main window and its message loop.
#include <windows.h>

#include <exception>

#include "Application.h"
#include "Unit1.h"
#include "text/ConversionError.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using corvane::ui::Application;
    Application.Initialize();
    Application.SetTitle(L"Corvane");
    try {
        corvane::ui::TForm1 Form1(instance);
        Application.SetMainWindow(Form1.Handle());
        Form1.Show();
        Application.Run();
    } catch (const std::exception& error) {
        Application.ShowException(corvane::FailureMessage(error));
        return 1;
    }
    return 0;
}
