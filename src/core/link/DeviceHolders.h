#pragma once
// Which other process has a device open, as far as this user can see (DeviceHoldersPosix.cpp):
// Linux lists each process's open files under /proc/PID/fd, readable for one's own processes
// (every process for root). A process whose list cannot be read is simply not seen.
#include <sys/types.h>

#include <optional>
#include <string>

namespace lumenor {

struct DeviceHolder {
    pid_t Pid = 0;
    std::string Name;  // its command name, control bytes shown as '?'
};

// The first process other than this one with an open file on the character device `device`
// (st_rdev: the device itself, whatever name it was opened by).
std::optional<DeviceHolder> FindOtherHolder(dev_t device);

}  // namespace lumenor
