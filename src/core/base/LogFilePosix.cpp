#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/LogFile.h"

namespace lumenor {
namespace {

// Never through a link; never waiting on a pipe that someone put at the name.
constexpr int NoSurprises = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// A new log is its owner's alone, whatever the umask says; one that exists keeps the mode someone
// gave it, as long as nobody else may write it.
int OpenOrCreate(const char* name) {
    constexpr int Append = O_WRONLY | O_APPEND | NoSurprises;
    // Every line opens the log: the usual case, a log that is there, costs one call.
    for (int tries = 0; tries < 3; ++tries) {  // another program may remove or create it between the two opens
        int fd = ::open(name, Append);
        if (fd >= 0 || errno != ENOENT) return fd;
        fd = ::open(name, Append | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600);  // a umask that takes the owner's own rights away does not count
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// The null device is no log at all: a run that wants none names it, and it keeps every byte to itself.
bool IsNullDevice(const struct stat& st) {
    struct stat null {};
    return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           st.st_rdev == null.st_rdev;
}

LogRefusal Refusal(const struct stat& st) {
    if (IsNullDevice(st)) return LogRefusal::None;
    if (!S_ISREG(st.st_mode)) return LogRefusal::NotRegular;
    if (st.st_uid != ::geteuid()) return LogRefusal::NotOwned;
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return LogRefusal::Shared;
    return LogRefusal::None;
}

// What an open that failed says of the name: ELOOP is the answer of O_NOFOLLOW to a link, ENXIO that
// of a pipe with no reader to a write-only open that does not wait, EISDIR that of a folder.
LogRefusal RefusalOfOpenError(int error) {
    if (error == ELOOP) return LogRefusal::Link;
    return error == ENXIO || error == EISDIR ? LogRefusal::NotRegular : LogRefusal::None;
}

// Checks the open log and starts an oversized one anew; false when it is refused or that failed.
bool TakeOpenLog(int fd, std::uintmax_t maxSize, LogRefusal& refusal) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    refusal = Refusal(st);
    if (refusal != LogRefusal::None) return false;
    return static_cast<std::uintmax_t>(st.st_size) <= maxSize || ::ftruncate(fd, 0) == 0;
}

}  // namespace

std::FILE* OpenLogForAppend(const std::string& fileName, std::uintmax_t maxSize, LogRefusal& refusal) {
    refusal = LogRefusal::None;
    const int fd = OpenOrCreate(fileName.c_str());
    if (fd < 0) {
        refusal = RefusalOfOpenError(errno);
        return nullptr;
    }
    if (!TakeOpenLog(fd, maxSize, refusal)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "ab");
    if (!file) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

LogRefusal CheckLogFile(const std::string& fileName) {
    // Read-only and never created: looking changes nothing.
    const int fd = ::open(fileName.c_str(), O_RDONLY | NoSurprises);
    if (fd < 0) return RefusalOfOpenError(errno);
    LogRefusal refusal = LogRefusal::None;
    struct stat st {};
    if (::fstat(fd, &st) == 0) refusal = Refusal(st);
    ::close(fd);
    return refusal;
}

}  // namespace lumenor
