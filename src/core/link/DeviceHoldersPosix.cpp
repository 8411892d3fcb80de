#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "link/DeviceHolders.h"

namespace lumenor {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

// A process folder's name, or 0 for the other entries of /proc.
pid_t PidOf(const char* name) {
    pid_t pid = 0;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9' || pid > 100'000'000) return 0;
        pid = pid * 10 + (*c - '0');
    }
    return pid;
}

bool HoldsDevice(pid_t pid, dev_t device) {
    const Dir fds(::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str()));
    if (!fds) return false;  // another user's, or it has just ended
    while (const dirent* entry = ::readdir(fds.get())) {
        // Each entry leads to the open file itself, even when its name has since gone.
        struct stat st{};
        if (::fstatat(::dirfd(fds.get()), entry->d_name, &st, 0) == 0 && S_ISCHR(st.st_mode) &&
            st.st_rdev == device)
            return true;
    }
    return false;
}

// The name is the process's own to choose: a terminal control sequence in it is not passed on.
std::string CommandName(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return name;
}

}  // namespace

std::optional<DeviceHolder> FindOtherHolder(dev_t device) {
    const Dir proc(::opendir("/proc"));
    if (!proc) return std::nullopt;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(proc.get())) {
        const pid_t pid = PidOf(entry->d_name);
        if (pid != 0 && pid != self && HoldsDevice(pid, device)) return DeviceHolder{pid, CommandName(pid)};
    }
    return std::nullopt;
}

}  // namespace lumenor
