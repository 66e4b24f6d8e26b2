// An OLE drag source driven by the test instead of the mouse button.
#include "FileDrag.h"

#include <ole2.h>
#include <shlobj.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "FileDrop.h"
#include "WaitFactor.h"

namespace corvane::test {

namespace {

// Drags files onto another window through OLE with no mouse button held. DragFilesOnto builds the
// shell's data object for the files, puts the cursor on the target and runs DoDragDrop, which asks
// DropWhenAccepted whether to go on. GiveFeedback notes the target's answer, and QueryContinueDrag
// turns it into a drop, or into a cancel once this limit, passed through Scaled(), is over.
constexpr auto kAcceptLimit = std::chrono::seconds(10);

struct ItemListDeleter {
    void operator()(ITEMIDLIST* list) const { ILFree(list); }
};
using ItemList = std::unique_ptr<ITEMIDLIST, ItemListDeleter>;

// Lets unique_ptr give back one COM reference instead of deleting the object.
struct ReleaseDeleter {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using ComPointer = std::unique_ptr<Interface, ReleaseDeleter>;

// Drops as soon as the target has shown that it accepts; gives up after the time limit.
class DropWhenAccepted final : public IDropSource {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IDropSource) {
            *object = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the caller's stack for the whole drag.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    // The counts are fixed and never reach 0, since a release must not delete an object on the
    // stack.
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
        // Checked before the time limit, so an acceptance that arrives late still drops.
        if (accepted_) {
            return DRAGDROP_S_DROP;
        }
        if (escape || std::chrono::steady_clock::now() > end_) {
            return DRAGDROP_S_CANCEL;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
        // Follows the latest answer: a target that turns to refusing clears it again.
        accepted_ = effect != DROPEFFECT_NONE;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }

  private:
    bool accepted_ = false;
    // The time starts with the object, so DragFilesOnto creates it after the shell calls, just
    // before the drag.
    std::chrono::steady_clock::time_point end_ =
        std::chrono::steady_clock::now() + Scaled(kAcceptLimit);
};

ItemList ParseName(const std::wstring& path) {
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHParseDisplayName(path.c_str(), nullptr, &list, 0, nullptr))) {
        throw std::runtime_error("the shell does not know a file to drag");
    }
    return ItemList(list);
}

// What Explorer hands to DoDragDrop for files selected in one folder.
ComPointer<IDataObject> ShellDataObject(const std::vector<std::wstring>& files) {
    std::vector<ItemList> lists;
    // These point into the item lists owned by lists, which must outlive GetUIObjectOf; moving the
    // owners as the vector grows leaves the items where they are.
    std::vector<PCUITEMID_CHILD> children;
    for (const std::wstring& file : files) {
        lists.push_back(ParseName(file));
        children.push_back(ILFindLastID(lists.back().get()));
    }
    IShellFolder* folder = nullptr;
    // The folder comes from the first file alone, so files must not be empty and must share one
    // folder.
    if (FAILED(SHBindToParent(lists.front().get(), IID_IShellFolder,
                              reinterpret_cast<void**>(&folder), nullptr))) {
        throw std::runtime_error("the shell cannot open the files' folder");
    }
    const ComPointer<IShellFolder> folderOwner(folder);
    IDataObject* data = nullptr;
    if (FAILED(folder->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()), children.data(),
                                     IID_IDataObject, nullptr, reinterpret_cast<void**>(&data)))) {
        throw std::runtime_error("the shell gives no data object for the files");
    }
    return ComPointer<IDataObject>(data);
}

}  // namespace

DWORD DragFilesOnto(const std::vector<std::wstring>& files, POINT point) {
    // Declared first, so it is destroyed last, after the data object is released.
    const ui::OleSession ole;
    const ComPointer<IDataObject> data = ShellDataObject(files);
    SetCursorPos(point.x, point.y);
    DropWhenAccepted source;
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(data.get(), &source,
                                      DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

}  // namespace corvane::test
