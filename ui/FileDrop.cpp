// An OLE drop target that takes the first file of a drop. OLE rather than WM_DROPFILES: Explorer
// drags through OLE, and Wine hands a drop across processes only to an OLE target.
#include "FileDrop.h"

#include <ole2.h>
#include <shellapi.h>

#include <new>
#include <optional>
#include <stdexcept>

namespace corvane::ui {

namespace {

// Registers a COM drop target on a window and passes the first dropped path to a callback. During
// a drag the target answers with the effect it accepts; only the drop itself fetches the file
// list. OLE must be initialised on the thread before a registration is made and stay so until it
// is revoked, so an OleSession has to outlive each FileDropRegistration.
FORMATETC FileListFormat() {
    return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

class StorageMedium {
  public:
    StorageMedium() = default;
    StorageMedium(const StorageMedium&) = delete;
    StorageMedium& operator=(const StorageMedium&) = delete;
    // Also right after a failed GetData: a zeroed medium is TYMED_NULL, for which there is nothing
    // to free.
    ~StorageMedium() { ReleaseStgMedium(&medium_); }
    STGMEDIUM* Get() { return &medium_; }

  private:
    STGMEDIUM medium_{};
};

std::optional<std::wstring> FirstFile(IDataObject& data) {
    FORMATETC format = FileListFormat();
    StorageMedium medium;
    if (FAILED(data.GetData(&format, medium.Get()))) {
        return std::nullopt;
    }
    const auto drop = static_cast<HDROP>(medium.Get()->hGlobal);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 0) {
        return std::nullopt;
    }
    // The length returned leaves out the terminator, but the buffer needs room for it. For
    // C:\a.log that is 8 + 1 = 9 characters, and the second call returns 8, which trims the
    // terminator off again.
    std::wstring path(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
    return path;
}

// A copy or a link, never a move: the source stays where it is.
DWORD AcceptedEffect(DWORD allowed) {
    if (allowed & DROPEFFECT_COPY) {
        return DROPEFFECT_COPY;
    }
    // With only a move allowed this gives 2 & 4 = 0, which is DROPEFFECT_NONE, so the drop is
    // refused.
    return allowed & DROPEFFECT_LINK;
}

class FileDropTarget final : public IDropTarget {
  public:
    explicit FileDropTarget(std::function<void(const std::wstring&)> onDrop)
        : onDrop_(std::move(onDrop)) {}
    FileDropTarget(const FileDropTarget&) = delete;
    FileDropTarget& operator=(const FileDropTarget&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IDropTarget) {
            *object = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        FORMATETC format = FileListFormat();
        // Remembered because DragOver is not given the data object.
        holdsFiles_ = data->QueryGetData(&format) == S_OK;
        // On entry effect holds what the source allows, and DragOver replaces it with the answer.
        return DragOver(0, {}, effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect = holdsFiles_ ? AcceptedEffect(*effect) : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        // No exception may cross into OLE.
        try {
            const std::optional<std::wstring> path = FirstFile(*data);
            *effect = path ? AcceptedEffect(*effect) : DROPEFFECT_NONE;
            if (path) {
                onDrop_(*path);
            }
            return S_OK;
        } catch (const std::bad_alloc&) {
            *effect = DROPEFFECT_NONE;
            return E_OUTOFMEMORY;
        }
    }

  private:
    // Private, so the object can't live on the stack or be deleted from outside; Release ends it.
    ~FileDropTarget() = default;

    std::function<void(const std::wstring&)> onDrop_;
    // The first reference belongs to the creator, which must give it up with Release.
    ULONG references_ = 1;
    bool holdsFiles_ = false;
};

}  // namespace

OleSession::OleSession() {
    // S_FALSE, for a thread already initialised, counts as success and still needs its
    // OleUninitialize. After a throw the destructor does not run, so a failed call is not paired
    // with one.
    if (FAILED(OleInitialize(nullptr))) {
        throw std::runtime_error("OLE could not be initialised");
    }
}

OleSession::~OleSession() {
    OleUninitialize();
}

FileDropRegistration::FileDropRegistration(HWND window,
                                           std::function<void(const std::wstring&)> onDrop)
    : window_(window) {
    auto* target = new FileDropTarget(std::move(onDrop));
    const HRESULT result = RegisterDragDrop(window, target);
    // If registration failed, this drops the count from 1 to 0 and deletes the target.
    target->Release();  // the registration holds it now, or nothing does
    if (FAILED(result)) {
        throw std::runtime_error("The window cannot take dropped files");
    }
}

FileDropRegistration::~FileDropRegistration() {
    // Gives back the reference that OLE held on the target, so the window must still exist here.
    RevokeDragDrop(window_);
}

}  // namespace corvane::ui
