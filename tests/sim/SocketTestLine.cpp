#include "SocketTestLine.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace lumenor::test {

bool SocketTestLine::Open(const LineWait&) {
    Close();
    lost_ = false;
    error_.clear();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    if (::inet_pton(AF_INET, host_.c_str(), &address.sin_addr) != 1) {
        error_ = host_ + ": not an IPv4 address";
        return false;
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error_ = host_ + ": " + std::strerror(errno);
        Close();
        return false;
    }
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
}

void SocketTestLine::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void SocketTestLine::Discard() {
    std::vector<std::uint8_t> dropped;
    while (Take(dropped, 4096) && !dropped.empty()) dropped.clear();
}

std::optional<Line::TimePoint> SocketTestLine::Send(std::span<const std::uint8_t> request, int, const LineWait&) {
    std::size_t sent = 0;
    while (fd_ >= 0 && sent < request.size()) {
        const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            lost_ = true;
            return std::nullopt;
        }
        sent += static_cast<std::size_t>(n);
    }
    if (fd_ < 0) return std::nullopt;
    // The bytes leave the gateway's serial side at the meter's speed.
    return std::chrono::steady_clock::now() +
           std::chrono::microseconds(static_cast<std::int64_t>(request.size()) * 10'000'000 / speed_);
}

bool SocketTestLine::Take(std::vector<std::uint8_t>& into, std::size_t most) {
    if (fd_ < 0 || lost_) return false;
    std::uint8_t buffer[4096];
    const ssize_t n = ::recv(fd_, buffer, std::min(most, sizeof buffer), MSG_DONTWAIT);
    if (n > 0) into.insert(into.end(), buffer, buffer + n);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) lost_ = true;
    return !lost_;
}

void SocketTestLine::WaitForInput(int timeoutMs, int) {
    if (fd_ < 0 || lost_) return;
    pollfd p{fd_, POLLIN, 0};
    ::poll(&p, 1, timeoutMs);
}

}  // namespace lumenor::test
