// Text conversions for Windows: the core's UTF-8 paths and the log's ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// A UTF-8 path as the UTF-16 path Windows opens.
std::wstring WidePath(std::string_view utf8Path);
// UTF-16 text in the given Windows code page (CP_UTF8, CP_ACP ...).
std::string TextInCodePage(std::wstring_view text, unsigned codePage);

}  // namespace corvane
