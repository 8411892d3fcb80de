#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/LogFile.h"

namespace lumenor {
namespace {

// The log shows every byte on the line: a new one is its owner's alone, whatever the umask says.
// One that exists keeps the mode someone gave it.
int OpenOrCreate(const char* name) {
    constexpr int Append = O_WRONLY | O_APPEND | O_CLOEXEC;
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

}  // namespace

std::FILE* OpenLogForAppend(const std::string& fileName) {
    const int fd = OpenOrCreate(fileName.c_str());
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "ab");
    if (!file) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    ::flock(fd, LOCK_EX);  // released when the file is closed
    return file;
}

}  // namespace lumenor
