// The form of a path that Windows opens, whatever its length.
#pragma once

#include <string>

namespace corvane {

// Path as given, or, from MAX_PATH characters on, its full "\\?\" form (the only form that
// long a path opens in).
std::wstring WindowsPath(const std::wstring& path);

}  // namespace corvane
