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
#include <thread>

#include "link/BoundedCall.h"
#include "link/PortRight.h"
#include "link/SerialLine.h"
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

// A terminal that was hung up (USB adapter unplugged, pseudo-terminal's other side closed) fails
// its calls with these; nothing will come from it again.
bool IsHangUp(int err) { return err == EIO || err == ENXIO || err == ENODEV || err == EBADF; }

// Output that will not leave (a wedged adapter) is dropped: a close would otherwise wait for it.
bool DiscardOutput(std::intptr_t handle) {
    ::tcflush(static_cast<int>(handle), TCOFLUSH);
    return false;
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

}  // namespace

bool SerialLine::Fail(PortResult result, const std::string& why) {
    result_ = result;
    lastError_ = device_ + ": " + why;
    if (result == PortResult::NoPermission)
        lastError_ += " (" + PortRightHint(FindPortRight(device_)) + ")";
    // No failure comes after this open set exclusive mode: a mode in force now is another holder's,
    // and clearing it would let a third program in beside that holder.
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = -1;
    return false;
}

bool SerialLine::Open(const LineWait&) {
    Close();
    handle_ = -1;
    hungUp_ = false;
    result_ = PortResult::Ok;
    lastError_.clear();
    lowLatencySet_ = false;
    pending_.clear();
    const int fd = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return Fail(Classify(err), std::strerror(err));
    }
    handle_ = fd;
    if (!::isatty(fd)) return Fail(PortResult::NotSerial, "не последовательный порт");
    // Exclusive: TIOCEXCL keeps other programs out, the lock also keeps out those running as root.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return Fail(PortResult::Busy, "порт занят");
    ::ioctl(fd, TIOCEXCL);
    // The descriptor stays non-blocking: a write takes what fits and the rest waits in WritePort,
    // where the wait is bounded.
    // Only stale input goes: output still in flight from the previous operation must reach the line.
    ::tcflush(fd, TCIFLUSH);
    ConfigureRawLine(fd, speed_);
    SetLine(fd, TIOCM_RTS, false);
    SetLine(fd, TIOCM_DTR, true);
    lowLatencySet_ = RequestLowLatency(fd);
    return true;
}

void SerialLine::Close() {
    if (handle_ < 0) return;
    const int fd = static_cast<int>(handle_);
    SetLine(fd, TIOCM_RTS, true);
    ::tcflush(fd, TCIFLUSH);
    if (lowLatencySet_) RestoreLowLatency(fd);
    lowLatencySet_ = false;
    ::ioctl(fd, TIOCNXCL);  // exclusive mode would outlive us while another holds the device
    ::close(fd);
    handle_ = -1;
    pending_.clear();
}

std::optional<bool> SerialLine::CarrierDetect() const {
    int lines = 0;
    if (handle_ < 0 || ::ioctl(static_cast<int>(handle_), TIOCMGET, &lines) != 0) return std::nullopt;
    return (lines & TIOCM_CAR) != 0;
}

void SerialLine::Discard() {
    pending_.clear();
    if (handle_ < 0) return;
    ::tcflush(static_cast<int>(handle_), TCIFLUSH);
}

bool SerialLine::WritePort(std::span<const std::uint8_t> bytes, int timeoutMs, const KeepWaiting& keepWaiting) {
    if (handle_ < 0) return false;
    const int fd = static_cast<int>(handle_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            if (IsHangUp(errno)) hungUp_ = true;
            return false;
        }
        // The output is full: wait for room a slice at a time.
        const int left = MillisecondsLeft(deadline);
        pollfd p{fd, POLLOUT, 0};
        const int ready = left > 0 ? ::poll(&p, 1, std::min(left, PortWaitSliceMs)) : 0;
        if (ready > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) hungUp_ = true;
        if (hungUp_ || (ready == 0 && (MillisecondsLeft(deadline) == 0 || !keepWaiting())))
            return DiscardOutput(handle_);
    }
    return true;
}

bool SerialLine::DrainPort(int timeoutMs, const KeepWaiting& keepWaiting) {
    if (handle_ < 0) return false;
    // tcdrain has no time-out of its own; discarding the output it waits for makes it return.
    const int fd = static_cast<int>(handle_);
    return RunBounded(
        [fd] {
            while (::tcdrain(fd) != 0 && errno == EINTR) {
            }
        },
        timeoutMs, keepWaiting, [fd] { DiscardOutput(fd); });
}

bool SerialLine::Take(std::vector<std::uint8_t>& into, std::size_t most) {
    if (handle_ < 0) return false;
    // One read takes the whole burst (the line is set so that a read never waits); what is not
    // asked for yet is kept for the next call.
    if (pending_.empty()) {
        std::uint8_t chunk[256];
        ssize_t n;
        do {
            n = ::read(static_cast<int>(handle_), chunk, sizeof chunk);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            if (errno == EAGAIN) return true;
            if (IsHangUp(errno)) hungUp_ = true;
            return false;
        }
        pending_.assign(chunk, chunk + n);
    }
    const auto given = static_cast<std::ptrdiff_t>(std::min(most, pending_.size()));
    into.insert(into.end(), pending_.begin(), pending_.begin() + given);
    pending_.erase(pending_.begin(), pending_.begin() + given);
    return true;
}

void SerialLine::WaitForInput(int timeoutMs, int quietMicros) {
    if (timeoutMs <= 0) return;
    if (handle_ < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return;
    }
    if (!pending_.empty()) return;
    const long long quiet = std::clamp<long long>(quietMicros, 0, timeoutMs * 1000LL);
    if (quiet > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(quiet));
        timeoutMs -= static_cast<int>(quiet / 1000);
    }
    pollfd p{static_cast<int>(handle_), POLLIN, 0};
    // A hung-up terminal reports itself readable as well; the hang-up is what counts, and the
    // caller stops waiting on it instead of polling it again and again.
    if (::poll(&p, 1, timeoutMs) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) hungUp_ = true;
}

}  // namespace lumenor
