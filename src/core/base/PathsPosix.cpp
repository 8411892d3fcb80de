#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/Paths.h"
#include "base/PathsPlatform.h"

namespace lumenor {

const char PathDelim = '/';
const char* const UserDataVariable = "XDG_DATA_HOME";

std::string ProgramPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::string UserDataRoot() {
    if (const char* xdg = std::getenv(UserDataVariable); xdg && xdg[0] == PathDelim) return xdg;
    if (const char* home = std::getenv("HOME"); home && home[0] == PathDelim)
        return std::string(home) + "/.local/share";
    return {};
}

ScratchFile CreateScratchFile(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "w+bx");
    if (!f) return errno == EEXIST ? ScratchFile::Exists : ScratchFile::Failed;
    return std::fclose(f) == 0 ? ScratchFile::Created : ScratchFile::Failed;
}

bool FlushFileToDisk(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

}  // namespace lumenor
