// UTF-8 paths of the core as the UTF-16 paths Windows opens.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

std::wstring WidePath(std::string_view utf8Path);
std::string Utf8Path(std::wstring_view widePath);

}  // namespace corvane
