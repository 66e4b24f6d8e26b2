// The main window: choose the source, type the comment, set the dates, start a conversion.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "WindowHandles.h"
#include "run/ConversionHost.h"
#include "run/ConversionSettings.h"

namespace corvane::ui {

// Joins the window to the conversion run: the run sees only the ConversionHost overrides, through
// which it shows progress and messages and lets waiting input be handled. The entry point
// constructs the form, gives its handle to Application, shows it and then starts the message loop.
// The form owns its window handles and can't be copied.
class TForm1 : public ConversionHost {
  public:
    explicit TForm1(HINSTANCE instance);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1() override;

    HWND Handle() const { return window_.Get(); }
    void Show();

    // What a conversion run needs of the window.
    TProgressUnit ProgressUnit() const override { return TProgressUnit::Lines; }
    void MakeProgressBar(std::int64_t lineCount) override;
    void SetProgressPosition(std::int64_t linesRead) override;
    // Being noexcept, it can be called while another exception unwinds.
    void HideProgressBar() noexcept override;
    void ShowErrorMessage(const std::string& text) override;
    void ShowInformationMessage(const std::string& text) override;
    void ProcessPendingMessages() override;
    // The window says nothing of what a run mended.
    void ReportMend(std::int64_t, const std::string&) override {}

  private:
    // Static because Windows calls it without an object.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Has the signature of a SetWindowSubclass callback, whose last argument is the value given at
    // installation.
    static LRESULT CALLBACK Edit1Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR subclassId, DWORD_PTR form);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    HWND Control(int id) const;
    int Scaled(int pixels) const;
    void OnCommand(int id, int notification);
    void OnActivate(bool active);

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    TConversionSettings ReadSettings() const;

    HINSTANCE instance_;
    int dpi_;
    UniqueFont font_;
    // Members are destroyed in reverse order, so the font declared above outlives the windows.
    UniqueWindow window_;
    UniqueWindow ProgressBar1;
    std::int64_t progressDivisor_ = 1;
    std::int64_t nextProgressUpdate_ = 0;
    std::int64_t progressStep_ = 1;
    std::wstring openDialogFileName_;
    HWND focusWhenDeactivated_ = nullptr;
};

}  // namespace corvane::ui
