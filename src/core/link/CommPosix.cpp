// Serial port over POSIX termios.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "link/BoundedCall.h"
#include "link/Comm.h"
#include "link/TermiosLine.h"

namespace lumenor {
namespace {

PortResult Classify(int err) {
    switch (err) {
        case ENOENT: case ENXIO: case ENODEV: return PortResult::NotFound;
        case EBUSY: case EWOULDBLOCK: return PortResult::Busy;
        case EACCES: case EPERM: return PortResult::NoPermission;
        default: return PortResult::Failed;
    }
}

bool Fail(TCommData& port, PortResult result, const std::string& why) {
    port.LastResult = result;
    port.LastError = port.Device + ": " + why;
    if (result == PortResult::NoPermission)
        port.LastError += " (нет прав на порт: добавьте пользователя в группу dialout)";
    // No failure comes after this open set exclusive mode: a mode in force now is another holder's,
    // and clearing it would let a third program in beside that holder.
    if (port.Handle >= 0) ::close(port.Handle);
    port.Handle = -1;
    return false;
}

// A terminal that was hung up (USB adapter unplugged, pseudo-terminal's other side closed) fails
// its calls with these; nothing will come from it again.
bool NotedHangUp(TCommData& port, int err) {
    if (err == EIO || err == ENXIO || err == ENODEV || err == EBADF) port.HungUp = true;
    return false;
}

// Output that will not leave (a wedged adapter) is dropped: a close would otherwise wait for it.
bool DiscardOutput(TCommData& port) {
    ::tcflush(static_cast<int>(port.Handle), TCOFLUSH);
    return false;
}

bool FailErrno(TCommData& port) {
    const int err = errno;
    return Fail(port, Classify(err), std::strerror(err));
}

// Modem lines: a pseudo-terminal has none, so failures are ignored.
void SetLine(int fd, int line, bool on) { ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line); }

// Asks the driver to pass every received byte on at once; a refusal leaves the port as it was.
bool RequestLowLatency(int fd) {
#ifdef __linux__
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) != 0 || (serial.flags & ASYNC_LOW_LATENCY)) return false;
    serial.flags |= ASYNC_LOW_LATENCY;
    return ::ioctl(fd, TIOCSSERIAL, &serial) == 0;
#else
    (void)fd;
    return false;
#endif
}

void RestoreLowLatency(int fd) {
#ifdef __linux__
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) != 0) return;
    serial.flags &= ~ASYNC_LOW_LATENCY;
    ::ioctl(fd, TIOCSSERIAL, &serial);
#else
    (void)fd;
#endif
}

std::vector<std::string> DevicesLike(const std::string& prefix) {
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), ::isdigit) || digits.size() > 6) continue;
        found.emplace_back(std::stoi(digits), entry.path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found) paths.push_back(std::move(f.second));
    return paths;
}

}  // namespace

std::string ResolvePortDevice(const std::string& name, const std::map<int, std::string>& ports) {
    if (name.size() > 3 && (name[0] | 0x20) == 'c' && (name[1] | 0x20) == 'o' && (name[2] | 0x20) == 'm' &&
        std::all_of(name.begin() + 3, name.end(), ::isdigit) && name.size() <= 9) {
        const int n = std::stoi(name.substr(3));
        if (const auto it = ports.find(n); it != ports.end()) return it->second;
        std::vector<std::string> devices = DevicesLike("ttyUSB");
        const auto acm = DevicesLike("ttyACM");
        devices.insert(devices.end(), acm.begin(), acm.end());
        const std::size_t usb = devices.size();
        if (n >= 1 && static_cast<std::size_t>(n) <= usb) return devices[n - 1];
        return "/dev/ttyS" + std::to_string(n - 1 - static_cast<int>(usb));
    }
    return name;
}

bool OpenPort(TCommData& port) {
    port.Handle = -1;
    port.LastResult = PortResult::Ok;
    port.LastError.clear();
    port.LowLatencySet = false;
    port.Pending.clear();
    port.Handle = ::open(port.Device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (port.Handle < 0) return FailErrno(port);
    if (!::isatty(port.Handle)) return Fail(port, PortResult::NotSerial, "не последовательный порт");
    // Exclusive: TIOCEXCL keeps other programs out, the lock also keeps out those running as root.
    if (::flock(port.Handle, LOCK_EX | LOCK_NB) != 0) return Fail(port, PortResult::Busy, "порт занят");
    ::ioctl(port.Handle, TIOCEXCL);
    // The descriptor stays non-blocking: a write takes what fits and the rest waits in WritePort,
    // where the wait is bounded.
    // Only stale input goes: output still in flight from the previous operation must reach the line.
    ::tcflush(port.Handle, TCIFLUSH);
    ConfigureRawLine(static_cast<int>(port.Handle), port.ComSpeed);
    SetLine(port.Handle, TIOCM_RTS, false);
    SetLine(port.Handle, TIOCM_DTR, true);
    port.LowLatencySet = RequestLowLatency(static_cast<int>(port.Handle));
    return true;
}

void ClosePort(TCommData& port) {
    if (port.Handle < 0) return;
    SetLine(port.Handle, TIOCM_RTS, true);
    ::tcflush(port.Handle, TCIFLUSH);
    if (port.LowLatencySet) RestoreLowLatency(static_cast<int>(port.Handle));
    port.LowLatencySet = false;
    ::ioctl(port.Handle, TIOCNXCL);  // exclusive mode would outlive us while another holds the device
    ::close(port.Handle);
    port.Handle = -1;
    port.Pending.clear();
}

void PurgePort(TCommData& port) {
    port.Pending.clear();
    if (port.Handle < 0) return;
    ::tcflush(port.Handle, TCIFLUSH);
}

bool WritePort(TCommData& port, std::span<const std::uint8_t> bytes, int timeoutMs, const KeepWaiting& keepWaiting) {
    if (port.Handle < 0) return false;
    const int fd = static_cast<int>(port.Handle);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return NotedHangUp(port, errno);
        // The output is full: wait for room a slice at a time.
        const int left = MillisecondsLeft(deadline);
        pollfd p{fd, POLLOUT, 0};
        const int ready = left > 0 ? ::poll(&p, 1, std::min(left, PortWaitSliceMs)) : 0;
        if (ready > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) port.HungUp = true;
        if (port.HungUp || (ready == 0 && (MillisecondsLeft(deadline) == 0 || !keepWaiting())))
            return DiscardOutput(port);
    }
    return true;
}

bool DrainPort(TCommData& port, int timeoutMs, const KeepWaiting& keepWaiting) {
    if (port.Handle < 0) return false;
    // tcdrain has no time-out of its own; discarding the output it waits for makes it return.
    const int fd = static_cast<int>(port.Handle);
    return RunBounded(
        [fd] {
            while (::tcdrain(fd) != 0 && errno == EINTR) {
            }
        },
        timeoutMs, keepWaiting, [&port] { DiscardOutput(port); });
}

namespace {

// Takes what has arrived off the port in one read (the line is set so that a read never waits):
// one system call per burst of bytes instead of two per byte.
bool TakeArrived(TCommData& port) {
    std::uint8_t chunk[256];
    ssize_t n;
    do {
        n = ::read(port.Handle, chunk, sizeof chunk);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return errno == EAGAIN || NotedHangUp(port, errno);
    port.Pending.insert(port.Pending.end(), chunk, chunk + n);
    return true;
}

}  // namespace

bool BytesWaiting(TCommData& port, std::size_t& count) {
    if (port.Handle < 0) return false;
    if (port.Pending.empty() && !TakeArrived(port)) return false;
    count = port.Pending.size();
    return true;
}

bool ReadPortByte(TCommData& port, std::uint8_t& byte) {
    if (port.Handle < 0) return false;
    if (port.Pending.empty() && !TakeArrived(port)) return false;
    if (port.Pending.empty()) return false;
    byte = port.Pending.front();
    port.Pending.erase(port.Pending.begin());
    return true;
}

void WaitForInput(TCommData& port, int timeoutMs, int quietMicros) {
    if (timeoutMs <= 0) return;
    if (port.Handle < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return;
    }
    if (!port.Pending.empty()) return;
    const long long quiet = std::clamp<long long>(quietMicros, 0, timeoutMs * 1000LL);
    if (quiet > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(quiet));
        timeoutMs -= static_cast<int>(quiet / 1000);
    }
    pollfd p{static_cast<int>(port.Handle), POLLIN, 0};
    // A hung-up terminal reports itself readable as well; the hang-up is what counts, and the
    // caller stops waiting on it instead of polling it again and again.
    if (::poll(&p, 1, timeoutMs) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) port.HungUp = true;
}

}  // namespace lumenor
