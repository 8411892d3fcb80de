#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>

#include "report/ReportFolder.h"

namespace lumenor {
namespace {

constexpr int NameTries = 16;

// The process, the moment and a counter: a name no other writer in the folder picks at the same time;
// O_EXCL makes sure of it.
std::string ProbeName(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return folder + "/.lumenor-probe-" + std::to_string(::getpid()) + "-" + std::to_string(ticks) + "-" +
           std::to_string(counter++) + ".tmp";
}

}  // namespace

int ProbeFolder(const std::string& folder) {
    int error = EEXIST;
    for (int i = 0; i < NameTries && error == EEXIST; ++i) {
        const std::string name = ProbeName(folder);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = errno;
            continue;
        }
        ::close(fd);
        ::unlink(name.c_str());
        return 0;
    }
    return error;
}

}  // namespace lumenor
