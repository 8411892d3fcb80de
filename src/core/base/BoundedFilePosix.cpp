#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/BoundedFile.h"

namespace lumenor {
namespace {

// What keeps the open file from being read, or nothing when it can be.
std::optional<FileReadFailure> Refusal(const struct stat& st, std::uintmax_t maxSize) {
    if (S_ISDIR(st.st_mode)) return FileReadFailure::Folder;
    if (!S_ISREG(st.st_mode)) return FileReadFailure::NotRegular;
    if (static_cast<std::uintmax_t>(st.st_size) > maxSize) return FileReadFailure::TooLarge;
    return std::nullopt;
}

}  // namespace

bool InputFile::Open(const std::string& fileName, std::uintmax_t maxSize, FileReadFailure& failure) {
    Close();
    // O_NONBLOCK: opening a pipe with no writer returns at once instead of waiting for one.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        failure = errno == ELOOP ? FileReadFailure::Link : FileReadFailure::Unreadable;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        failure = FileReadFailure::Unreadable;
        return false;
    }
    if (const std::optional<FileReadFailure> refused = Refusal(st, maxSize)) {
        ::close(fd);
        failure = *refused;
        return false;
    }
    handle_ = fd;
    size_ = static_cast<std::uintmax_t>(st.st_size);
    return true;
}

std::optional<std::size_t> InputFile::Read(std::span<char> piece) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), piece.data(), piece.size());
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return std::nullopt;
    }
}

void InputFile::Close() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = -1;
    size_ = 0;
}

}  // namespace lumenor
