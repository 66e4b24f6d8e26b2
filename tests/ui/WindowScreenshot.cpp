// Takes the README's picture of the window: the real corvane.exe with a log chosen by Browse.
// Usage: window-screenshot OUTPUT.png LOG   (corvane.exe beside this program; LOG is copied to
// C:\Logs\mixw-export.adi first, so the picture shows the same path on every machine)
#include <windows.h>

#include <wincodec.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "ControlIds.h"
#include "ProgramDriver.h"

namespace {

using corvane::test::RunningProgram;

constexpr wchar_t kShownLog[] = L"C:\\Logs\\mixw-export.adi";

// Gives back the one reference the pointer owns; unique_ptr does not call it for null.
struct ReleaseDeleter {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using ComPointer = std::unique_ptr<Interface, ReleaseDeleter>;

// COM for as long as it lives: the imaging component is a COM object.
class ComSession {
  public:
    // If this throws, the destructor does not run, so CoUninitialize is called only after a
    // successful start.
    ComSession() {
        if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
            throw std::runtime_error("starting COM failed");
        }
    }
    ComSession(const ComSession&) = delete;
    ComSession& operator=(const ComSession&) = delete;
    ~ComSession() { CoUninitialize(); }
};

// Success codes other than S_OK pass too. The text completes the message, as in "opening the
// output failed".
void Check(HRESULT result, const char* what) {
    if (FAILED(result)) {
        throw std::runtime_error(std::string(what) + " failed");
    }
}

// Runs a creating call that writes a raw interface pointer, and takes ownership only after the
// result has been checked.
template <typename Interface, typename Make>
ComPointer<Interface> Made(Make make, const char* what) {
    Interface* object = nullptr;
    Check(make(&object), what);
    return ComPointer<Interface>(object);
}

// Copies the pixels on the screen, so a window lying over the rectangle would appear in the
// picture. It owns the bitmap, and the handle from Bitmap() is valid only while the object lives.
class ScreenCopy {
  public:
    // The bitmap is created from screen_, so screen_ must stay the first member: members are
    // initialized in the order of their declaration.
    explicit ScreenCopy(const RECT& place)
        : screen_(GetDC(nullptr)),
          bitmap_(
              CreateCompatibleBitmap(screen_, place.right - place.left, place.bottom - place.top)) {
        const HDC memory = CreateCompatibleDC(screen_);
        const HGDIOBJ previous = SelectObject(memory, bitmap_);
        BitBlt(memory, 0, 0, place.right - place.left, place.bottom - place.top, screen_,
               place.left, place.top, SRCCOPY);
        // The bitmap must be out of the memory context before the context is deleted and before
        // other code uses the bitmap.
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    ScreenCopy(const ScreenCopy&) = delete;
    ScreenCopy& operator=(const ScreenCopy&) = delete;
    ~ScreenCopy() {
        DeleteObject(bitmap_);
        ReleaseDC(nullptr, screen_);
    }
    HBITMAP Bitmap() const { return bitmap_; }

  private:
    HDC screen_;
    HBITMAP bitmap_;
};

// COM must be running on this thread. Data flows from the bitmap source through the frame and the
// encoder into the file stream, and each stage must be initialized before the next one uses it.
void SavePng(HBITMAP bitmap, const std::wstring& path) {
    const auto factory = Made<IWICImagingFactory>(
        [](IWICImagingFactory** out) {
            return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(out));
        },
        "creating the imaging factory");
    const auto source = Made<IWICBitmap>(
        [&](IWICBitmap** out) {
            // Ignoring alpha keeps the unused fourth byte of the screen's pixels from being read
            // as transparency.
            return factory->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapIgnoreAlpha, out);
        },
        "reading the screen copy");
    const auto stream = Made<IWICStream>(
        [&](IWICStream** out) { return factory->CreateStream(out); }, "creating a stream");
    Check(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE), "opening the output");
    const auto encoder = Made<IWICBitmapEncoder>(
        [&](IWICBitmapEncoder** out) {
            return factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, out);
        },
        "creating the PNG encoder");
    Check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "starting the PNG");
    const auto frame = Made<IWICBitmapFrameEncode>(
        [&](IWICBitmapFrameEncode** out) { return encoder->CreateNewFrame(out, nullptr); },
        "adding the picture");
    Check(frame->Initialize(nullptr), "starting the picture");
    UINT width = 0;
    UINT height = 0;
    Check(source->GetSize(&width, &height), "measuring the picture");
    Check(frame->SetSize(width, height), "sizing the picture");
    // SetPixelFormat may replace this with the nearest format the encoder supports; WriteSource
    // converts the pixels to the format in force.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    Check(frame->SetPixelFormat(&format), "choosing the pixel format");
    Check(frame->WriteSource(source.get(), nullptr), "writing the picture");
    // The frame must be committed before the encoder, whose commit completes the file.
    Check(frame->Commit(), "finishing the picture");
    Check(encoder->Commit(), "finishing the PNG");
}

}  // namespace

// Exits with 2 for a wrong number of arguments, 1 for a failure and 0 once the picture is written
// and the program has ended with code 0.
int wmain(int argc, wchar_t** argv) {
    using namespace corvane::test;
    if (argc != 3) {
        std::fprintf(stderr, "usage: window-screenshot OUTPUT.png LOG\n");
        return 2;
    }
    try {
        const std::wstring output = std::filesystem::absolute(argv[1]).wstring();
        std::filesystem::create_directories(std::filesystem::path(kShownLog).parent_path());
        // Without overwrite_existing, a second run would fail on the copy left by the first.
        std::filesystem::copy_file(argv[2], kShownLog,
                                   std::filesystem::copy_options::overwrite_existing);
        // Its destructor ends the process on an early return or an exception, so no window stays
        // behind.
        RunningProgram program;
        if (!program.ChooseSourceFile(kShownLog)) {
            std::fprintf(stderr, "window-screenshot: the open dialog did not take the log\n");
            return 1;
        }
        SendMessageW(program.Control(corvane::ui::kEdit2), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(L"CQ WW"));
        // The caret after the path rather than over its first letter; the mouse out of sight.
        const HWND source = program.Control(corvane::ui::kEdit1);
        const auto end = static_cast<WPARAM>(ReadText(source).size());
        // Equal start and end select nothing and only place the caret; the 23 characters of the
        // shown path put it at 23.
        SendMessageW(source, EM_SETSEL, end, static_cast<LPARAM>(end));
        SetCursorPos(0, 0);
        program.WaitUntilIdle();
        Sleep(300);  // the caret and the last paints
        RECT place{};
        // This is the whole window with its frame, in screen coordinates, as ScreenCopy needs it.
        // The client rectangle starts at 0, 0, so its right and bottom are already its width and
        // height.
        GetWindowRect(program.MainWindow(), &place);
        RECT client{};
        GetClientRect(program.MainWindow(), &client);
        const ComSession com;
        // The temporary ScreenCopy lives until the end of this statement, so its bitmap outlasts
        // SavePng. The imaging objects are released inside SavePng, before com shuts COM down.
        SavePng(ScreenCopy(place).Bitmap(), output);
        std::printf("%ls: window %ld x %ld, client area %ld x %ld\n", output.c_str(),
                    place.right - place.left, place.bottom - place.top, client.right,
                    client.bottom);
        Click(program.Control(corvane::ui::kButton3));
        // A program still running at the time limit reports STILL_ACTIVE, which is not 0 and so
        // counts as a failure, although the picture is already saved.
        return program.WaitForExit() == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "window-screenshot: %s\n", error.what());
        return 1;
    }
}
