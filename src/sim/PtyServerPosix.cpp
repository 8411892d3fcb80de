#include "PtyServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "FineTimers.h"

namespace lumenor::sim {
namespace {

void WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

PtyServer::~PtyServer() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

bool PtyServer::Open(std::string& error) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error = std::string("pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        error = std::string("ptsname: ") + std::strerror(errno);
        return false;
    }
    path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        error = path_ + ": " + std::strerror(errno);
        return false;
    }
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);  // no echo, no line editing: the line carries binary frames
    ::tcsetattr(slave_, TCSANOW, &tio);
    return true;
}

void PtyServer::Serve(const std::atomic<bool>& stop) {
    // A paced answer leaves at due times; the kernel's default timer slack (50 us) would make
    // every answer late by that much, which is the simulation's error and no real line's.
    if (meters_.Pace().Paced()) AskForFineTimers();
    std::uint8_t buffer[256];
    serving_ = true;
    while (!stop.load() && master_ >= 0) {
        if (paused_.load()) {
            pauseSeen_ = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        pauseSeen_ = false;
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) {
            if (modem_) WriteAll(master_, modem_->Tick(LineClock::now()));
            continue;
        }
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) continue;
        Heard(buffer, static_cast<std::size_t>(n));
    }
    // Bytes that reached the line before the stop are still the meter's to act on.
    for (pollfd p{master_, POLLIN, 0}; master_ >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        Heard(buffer, static_cast<std::size_t>(n));
        p.fd = master_;
    }
    serving_ = false;
}

void PtyServer::PauseReading(bool paused) {
    paused_ = paused;
    // The loop may be waiting on the line right now and would read what comes meanwhile.
    while (paused && serving_.load() && !pauseSeen_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::size_t PtyServer::UnreadByProgram() const {
    int count = 0;
    return slave_ >= 0 && ::ioctl(slave_, FIONREAD, &count) == 0 && count > 0 ? static_cast<std::size_t>(count) : 0;
}

void PtyServer::Heard(const std::uint8_t* bytes, std::size_t count) {
    if (!modem_) return FeedAll(bytes, count);
    const SimModem::Heard heard = modem_->FromProgram(std::span(bytes, count), LineClock::now());
    WriteAll(master_, heard.ToProgram);
    if (!heard.ToMeters.empty()) FeedAll(heard.ToMeters.data(), heard.ToMeters.size());
}

void PtyServer::FeedAll(const std::uint8_t* bytes, std::size_t count) {
    LineReply reply = meters_.Feed(bytes, count, LineClock::now());
    if (modem_) modem_->FromMeters(reply.Out);
    for (const DueBytes& out : reply.Out) {
        std::this_thread::sleep_until(out.Due);
        WriteAll(master_, out.Bytes);
    }
    handled_ += static_cast<std::uint64_t>(reply.Requests);
    if (reply.GoneAt) {
        // The half answer reaches the program first, then the line is hung up under it.
        std::this_thread::sleep_until(*reply.GoneAt);
        CloseLine();
    }
}

void PtyServer::CloseLine() {
    ::close(slave_);
    ::close(master_);
    slave_ = master_ = -1;
}

bool PtySimulator::Start(std::string& error) {
    if (!server_.Open(error)) return false;
    thread_ = std::thread([this] { server_.Serve(stop_); });
    return true;
}

void PtySimulator::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

}  // namespace lumenor::sim
