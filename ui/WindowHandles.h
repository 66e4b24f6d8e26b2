// Move-only owners of the window handles this program makes.
#pragma once

#include <windows.h>

#include <utility>

namespace corvane::ui {

// Owns one GDI object or window: Close is its release function.
template <typename Handle, auto Close>
class UniqueHandle {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.handle_, nullptr));
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Reset(nullptr); }

    Handle Get() const { return handle_; }
    // Lets go of a handle that has already been freed elsewhere.
    void Release() { handle_ = nullptr; }
    void Reset(Handle handle) {
        if (handle_ != nullptr) {
            Close(handle_);
        }
        handle_ = handle;
    }

  private:
    Handle handle_ = nullptr;
};

using UniqueFont = UniqueHandle<HFONT, DeleteObject>;
using UniqueWindow = UniqueHandle<HWND, DestroyWindow>;

}  // namespace corvane::ui
