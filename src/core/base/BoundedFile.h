#pragma once
// Reading a file that came from outside the program. The file is opened once, without waiting (a
// pipe with no writer) and without following a link at its name, and the open file is what is
// checked and read: a name swapped for a pipe or a link between a look and the open changes
// nothing. A file larger than the bound is refused before it is read, and one that grows while it
// is read stops being read at the bound.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lumenor {

enum class FileReadFailure {
    Unreadable,  // missing, no right to read it, or a read failed (errno says which)
    TooLarge,    // larger than the bound
    Folder,      // a folder where a file was expected
    Link,        // a symbolic link (on Windows a reparse point) at the name: never followed
    NotRegular,  // a device or a pipe, which may never end
};

// One open file from outside, checked as a regular file within its bound.
class InputFile {
public:
    InputFile() = default;
    ~InputFile() { Close(); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False with failure set when the name holds no regular file of at most maxSize bytes that
    // can be opened for reading.
    bool Open(const std::string& fileName, std::uintmax_t maxSize, FileReadFailure& failure);
    // The size the open file had when it was opened.
    std::uintmax_t Size() const { return size_; }
    // Whether the open file is its user's alone: owned by them and readable by nobody else (a
    // file that holds passwords is refused otherwise, as ssh refuses a shared private key).
    // FilePrivacyPosix.cpp, FilePrivacyWin32.cpp.
    bool PrivateToOwner() const;
    // Reads the next bytes into piece: how many (0 at the end), or nothing when the read failed.
    std::optional<std::size_t> Read(std::span<char> piece);
    void Close();

private:
    std::intptr_t handle_ = -1;  // a descriptor on POSIX, a HANDLE on Windows
    std::uintmax_t size_ = 0;
};

// The rest of the open file, or nothing when a read failed or it grew past maxSize (failure says
// which).
std::optional<std::string> ReadWholeFile(InputFile& file, std::uintmax_t maxSize, FileReadFailure& failure);

// The file's bytes, or nothing with failure (when given) saying why.
std::optional<std::string> ReadBoundedFile(const std::string& fileName, std::uintmax_t maxSize,
                                           FileReadFailure* failure = nullptr);

}  // namespace lumenor
