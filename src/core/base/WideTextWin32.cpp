/*
 * Each conversion calls Windows twice, first for the length and then to fill a string of that
 * size. The length is passed explicitly, so embedded nulls survive and no terminator is counted.
 * Empty text yields a length of 0 and an empty result.
 */
#include <windows.h>

#include "base/WideText.h"

namespace lumenor {

std::wstring WideFromUtf8(const std::string& text) {
    const int size = static_cast<int>(text.size());
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
    return wide;
}

std::string Utf8FromWide(const std::wstring& text) {
    const int size = static_cast<int>(text.size());
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), n, nullptr, nullptr);
    return narrow;
}

}  // namespace lumenor
