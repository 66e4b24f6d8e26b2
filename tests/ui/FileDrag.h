// Dragging files onto a window of another process as Explorer does: an OLE drag of the shell's
// own data object for the files, with a real drop handle in it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace corvane::test {

// Moves the cursor to Point (screen coordinates), drags Files (full paths, all in one folder)
// there and drops them once the window under the cursor accepts them. Copy, move and link are
// offered; gives the effect that the target chose, DROPEFFECT_NONE when none accepted in time.
DWORD DragFilesOnto(const std::vector<std::wstring>& files, POINT point);

}  // namespace corvane::test
