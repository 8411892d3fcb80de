#pragma once
// UTF-8 to and from the UTF-16 text of the Windows calls.
#include <string>

namespace lumenor {

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

}  // namespace lumenor
