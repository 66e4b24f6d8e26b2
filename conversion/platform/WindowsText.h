// Text conversions for Windows: the core's UTF-8 paths and the log's ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// UTF-8 text (a path, a message) as the UTF-16 that Windows takes.
std::wstring WideFromUtf8(std::string_view utf8);
// UTF-16 text in the given Windows code page (CP_UTF8, CP_ACP ...).
std::string TextInCodePage(std::wstring_view text, unsigned codePage);

}  // namespace corvane
