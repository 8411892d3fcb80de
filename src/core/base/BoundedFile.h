#pragma once
// Reading a whole file that came from outside the program, with a bound on what it may cost: a
// file larger than the bound is refused before it is read, and one that grows while it is read
// stops being read at the bound.
#include <cstdint>
#include <optional>
#include <string>

namespace lumenor {

enum class FileReadFailure {
    Unreadable,  // missing, not a regular file (a device or a pipe may never end), or a read failed
    TooLarge,    // larger than the bound
    Folder,      // a folder where a file was expected
};

// The file's bytes, or nothing with failure (when given) saying why.
std::optional<std::string> ReadBoundedFile(const std::string& fileName, std::uintmax_t maxSize,
                                           FileReadFailure* failure = nullptr);

}  // namespace lumenor
