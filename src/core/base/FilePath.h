#pragma once
// File names are UTF-8 text throughout the program. They reach the file system as paths built from
// UTF-8, so that Windows opens them by their UTF-16 names instead of through its ANSI code page
// (where a Cyrillic folder name would not survive); here the path is the same bytes.
#include <filesystem>
#include <string>

namespace lumenor {

inline std::filesystem::path FilePath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace lumenor
