// The passive listener over POSIX termios. The descriptor is read-only, so no call here can put a
// byte on the line; the output queue is never touched, and of the modem lines only RTS is ever
// moved, and only down.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "link/DeviceHolders.h"
#include "link/LineListener.h"
#include "link/PortRight.h"
#include "link/TermiosLine.h"

namespace lumenor {
namespace {

// "name, pid N" of another process that has the device open, or empty when none can be seen.
std::string HolderText(dev_t device) {
    const std::optional<DeviceHolder> holder = FindOtherHolder(device);
    return holder ? holder->Name + ", pid " + std::to_string(holder->Pid) : std::string();
}

std::string OpenFailure(const std::string& device, int err) {
    if (err == EBUSY) {  // held in exclusive mode
        struct stat st{};
        return PortInUseText(device, ::stat(device.c_str(), &st) == 0 ? HolderText(st.st_rdev) : std::string());
    }
    std::string text = device + ": " + std::strerror(err);
    if (err == EACCES || err == EPERM) text += " (" + PortRightHint(FindPortRight(device)) + ")";
    return text;
}

bool Refuse(int fd, std::string& error, std::string text) {
    ::close(fd);
    error = std::move(text);
    return false;
}

// Empty when the port is this listener's alone: no other process this user can see has it open,
// and nobody holds its lock (Lumenor's programs do, so they are found even as another user's).
std::string InUse(int fd, const std::string& device) {
    struct stat st{};
    if (::fstat(fd, &st) != 0) return PortInUseText(device);
    if (std::string holder = HolderText(st.st_rdev); !holder.empty()) return PortInUseText(device, holder);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return PortInUseText(device);
    return {};
}

// The open raised RTS (and DTR); an adapter that switches its driver on with RTS would then hold
// the bus. DTR stays up: some adapters take their power from it. A pseudo-terminal has no modem
// lines, so a failure is ignored.
void LowerRts(int fd) {
    int rts = TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &rts);
}

// A terminal that was hung up fails its reads with these; nothing will come from it again.
bool GoneError(int err) { return err == EIO || err == ENXIO || err == ENODEV || err == EBADF; }

}  // namespace

LineListener::~LineListener() { Close(); }

bool LineListener::Open(const std::string& device, int speed, std::string& error) {
    Close();
    const int fd = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = OpenFailure(device, errno);
        return false;
    }
    if (!::isatty(fd)) return Refuse(fd, error, device + ": не последовательный порт");
    // Nothing about a port in use may change: not its speed or mode, not its unread bytes.
    if (std::string busy = InUse(fd, device); !busy.empty()) return Refuse(fd, error, std::move(busy));
    LowerRts(fd);
    ::ioctl(fd, TIOCEXCL);
    ConfigureRawLine(fd, speed);
    LowerRts(fd);  // a line that leaves speed 0 has both lines raised again
    // Bytes from before the open have no time to go with; only the input side is discarded.
    ::tcflush(fd, TCIFLUSH);
    handle_ = fd;
    return true;
}

bool LineListener::Read(std::vector<std::uint8_t>& out, int timeoutMs) {
    if (handle_ < 0) return false;
    const int fd = static_cast<int>(handle_);
    pollfd p{fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, timeoutMs > 0 ? timeoutMs : 0);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return ready == 0;
    // A hung-up terminal reports itself readable too: what is still buffered is taken first, and the
    // next Read reports the loss.
    const bool gone = (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    std::uint8_t chunk[512];
    bool any = false;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && GoneError(errno) && !any) return false;
        if (n <= 0) break;  // nothing more waiting (a raw terminal reads 0 or EAGAIN then)
        if (!any) takenAt_ = std::chrono::steady_clock::now();
        any = true;
        out.insert(out.end(), chunk, chunk + n);
        if (static_cast<std::size_t>(n) < sizeof chunk) break;  // the port is empty now
    }
    return any || !gone;
}

void LineListener::Close() {
    if (handle_ < 0) return;
    ::ioctl(static_cast<int>(handle_), TIOCNXCL);
    ::close(static_cast<int>(handle_));
    handle_ = -1;
}

}  // namespace lumenor
