// The socket layer over BSD sockets.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "link/BoundedCall.h"
#include "link/Socket.h"

namespace lumenor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int ListenResolveMs = 2000;

SocketFault Classify(int err) {
    switch (err) {
        case ECONNREFUSED: return SocketFault::Refused;
        case ENETUNREACH: case EHOSTUNREACH: case ENETDOWN: case EHOSTDOWN: return SocketFault::NoRoute;
        case ETIMEDOUT: return SocketFault::TimedOut;
        case ECONNRESET: case ECONNABORTED: case EPIPE: return SocketFault::Reset;
        default: return SocketFault::Failed;
    }
}

bool SetError(SocketError& error, int err) {
    error = {Classify(err), std::strerror(err)};
    return false;
}

int OpenStream(int family) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
#ifdef SO_NOSIGPIPE
    if (fd >= 0) {
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
    }
#endif
    return fd;
}

// getaddrinfo may take its time over a name; it runs on a thread of its own, which owns its answer
// and may outlive a caller that gave up.
struct Resolution {
    std::mutex Lock;
    addrinfo* Result = nullptr;
    int Status = 0;
    ~Resolution() {
        if (Result) ::freeaddrinfo(Result);
    }
};

std::shared_ptr<Resolution> Resolve(const std::string& host, std::uint16_t port, bool passive, int timeoutMs,
                                    const LineWait& wait, SocketError& error) {
    auto r = std::make_shared<Resolution>();
    const std::string service = std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | (passive ? AI_PASSIVE : 0);
    // A numeric address (or none, to listen on all) needs no look-up: no thread for it.
    const char* node = host.empty() ? nullptr : host.c_str();
    if (::getaddrinfo(node, service.c_str(), &hints, &r->Result) == 0) return r;
    r->Result = nullptr;
    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    const bool inTime = RunBounded(
        [r, host, service, hints] {
            addrinfo* found = nullptr;
            const int status = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
            const std::lock_guard<std::mutex> guard(r->Lock);
            r->Status = status;
            r->Result = found;
        },
        timeoutMs, wait.Keep, [] {});
    const std::lock_guard<std::mutex> guard(r->Lock);
    if (!inTime) {
        error = {wait.Cancelled() ? SocketFault::Cancelled : SocketFault::TimedOut, {}};
        return nullptr;
    }
    if (r->Status != 0 || !r->Result) {
        const bool unknown = r->Status == EAI_NONAME || r->Status == EAI_AGAIN || r->Status == EAI_FAIL
#ifdef EAI_NODATA
                             || r->Status == EAI_NODATA
#endif
                             || r->Status == EAI_FAMILY;
        error = {unknown ? SocketFault::NoSuchHost : SocketFault::Failed, ::gai_strerror(r->Status)};
        return nullptr;
    }
    return r;
}

// Waits a slice at a time until fd is ready for events or the deadline passed; 1 ready, 0 time
// out, -1 the person gave up.
int PollUntil(int fd, short events, Clock::time_point deadline, const LineWait& wait, short& revents) {
    for (;;) {
        const int left = MillisecondsLeft(deadline);
        pollfd p{fd, events, 0};
        // Once more at the deadline, without waiting: what is ready then still counts.
        const int ready = ::poll(&p, 1, std::min(left, PortWaitSliceMs));
        if (ready > 0) {
            revents = p.revents;
            return 1;
        }
        if (ready < 0 && errno != EINTR) {
            revents = POLLERR;
            return 1;
        }
        if (left == 0) return 0;
        if (wait.Cancelled() || !wait.Keep()) return -1;
    }
}

// A gateway that passes an answer on in pieces with Nagle's rule on waits for our acknowledgement
// before each next piece; a delayed one would hold every answer up by milliseconds. Linux drops
// back to delayed acknowledgements on its own, so it is asked again after every read.
void AcknowledgeAtOnce(int fd) {
#ifdef TCP_QUICKACK
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#else
    (void)fd;
#endif
}

// One address: a non-blocking connect finished within the deadline.
int ConnectOne(const addrinfo& a, Clock::time_point deadline, const LineWait& wait, SocketError& error) {
    const int fd = OpenStream(a.ai_family);
    if (fd < 0) return SetError(error, errno), -1;
    if (::connect(fd, a.ai_addr, a.ai_addrlen) == 0) return fd;
    if (errno != EINPROGRESS) {
        SetError(error, errno);
        ::close(fd);
        return -1;
    }
    short revents = 0;
    const int ready = PollUntil(fd, POLLOUT, deadline, wait, revents);
    int err = 0;
    socklen_t len = sizeof err;
    if (ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) return fd;
    if (ready > 0) SetError(error, err ? err : ECONNREFUSED);
    else error = {ready < 0 ? SocketFault::Cancelled : SocketFault::TimedOut, {}};
    ::close(fd);
    return -1;
}

std::string AddressText(const sockaddr* a, socklen_t len) {
    // A caller over IPv4 reaches a listener on every address as ::ffff:a.b.c.d: shown as a.b.c.d.
    sockaddr_in v4{};
    if (a->sa_family == AF_INET6) {
        const auto* six = reinterpret_cast<const sockaddr_in6*>(a);
        if (IN6_IS_ADDR_V4MAPPED(&six->sin6_addr)) {
            v4.sin_family = AF_INET;
            v4.sin_port = six->sin6_port;
            std::memcpy(&v4.sin_addr, six->sin6_addr.s6_addr + 12, 4);
            a = reinterpret_cast<const sockaddr*>(&v4);
            len = sizeof v4;
        }
    }
    char host[NI_MAXHOST] = {}, service[NI_MAXSERV] = {};
    if (::getnameinfo(a, len, host, sizeof host, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return "?";
    const bool v6 = a->sa_family == AF_INET6;
    return (v6 ? "[" : "") + std::string(host) + (v6 ? "]:" : ":") + service;
}

}  // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

void Socket::Close() {
    if (handle_ < 0) return;
    ::close(static_cast<int>(handle_));
    handle_ = -1;
}

Socket Socket::Connect(const std::string& host, std::uint16_t port, int timeoutMs, const LineWait& wait,
                       SocketError& error) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const auto r = Resolve(host, port, false, timeoutMs, wait, error);
    if (!r) return {};
    for (const addrinfo* a = r->Result; a; a = a->ai_next) {
        const int fd = ConnectOne(*a, deadline, wait, error);
        if (fd >= 0) return Socket(fd);
        if (error.Fault == SocketFault::Cancelled || error.Fault == SocketFault::TimedOut) break;
    }
    return {};
}

Socket Socket::Listen(const std::string& host, std::uint16_t port, SocketError& error) {
    // A name to listen on is this computer's own: it resolves at once, or not at all.
    const LineWait now;
    const auto r = Resolve(host.empty() ? "::" : host, port, true, ListenResolveMs, now, error);
    // A computer without IPv6 listens on IPv4's every address instead.
    const auto all4 = host.empty() ? Resolve("0.0.0.0", port, true, 0, now, error) : nullptr;
    for (const auto& res : {r, all4}) {
        if (!res) continue;
        for (const addrinfo* a = res->Result; a; a = a->ai_next) {
            const int fd = OpenStream(a->ai_family);
            if (fd < 0) {
                SetError(error, errno);
                continue;
            }
            const int on = 1, off = 0;
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            if (a->ai_family == AF_INET6 && host.empty()) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
            if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 1) == 0) {
                error = {};
                return Socket(fd);
            }
            SetError(error, errno);
            ::close(fd);
        }
    }
    return {};
}

Socket Socket::Accept(int timeoutMs, const LineWait& wait, std::string& peer, SocketError& error) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const int fd = static_cast<int>(handle_);
    for (;;) {
        short revents = 0;
        const int ready = PollUntil(fd, POLLIN, deadline, wait, revents);
        if (ready <= 0) {
            error = {ready < 0 ? SocketFault::Cancelled : SocketFault::TimedOut, {}};
            return {};
        }
        sockaddr_storage from{};
        socklen_t len = sizeof from;
        const int client = ::accept4(fd, reinterpret_cast<sockaddr*>(&from), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client >= 0) {
            peer = AddressText(reinterpret_cast<sockaddr*>(&from), len);
            return Socket(client);
        }
        // A caller that gave up between its connection and our accept is none.
        if (errno != EAGAIN && errno != EINTR && errno != ECONNABORTED) {
            SetError(error, errno);
            return {};
        }
    }
}

std::uint16_t Socket::LocalPort() const {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (handle_ < 0 || ::getsockname(static_cast<int>(handle_), reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
}

void Socket::TuneForLine() {
    const int fd = static_cast<int>(handle_);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
#ifdef TCP_KEEPIDLE
    // Quiet for 2 s, then a probe a second: a vanished peer is given up after about 5 s.
    const int idle = 2, interval = 1, count = 3;
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
#endif
#ifdef TCP_USER_TIMEOUT
    // A request that the peer never acknowledges breaks the connection as soon.
    const unsigned userTimeoutMs = 5000;
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
#endif
}

bool Socket::SendAll(std::span<const std::uint8_t> bytes, int timeoutMs, const KeepWaiting& keepWaiting,
                     SocketError& error) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const int fd = static_cast<int>(handle_);
    int flags = 0;
#ifdef MSG_NOSIGNAL
    flags = MSG_NOSIGNAL;  // a closed peer is an error here, not a signal that ends the program
#endif
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), flags);
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return SetError(error, errno);
        short revents = 0;
        const LineWait wait{keepWaiting, [] { return false; }};
        if (PollUntil(fd, POLLOUT, deadline, wait, revents) <= 0) {
            error = {SocketFault::TimedOut, {}};
            return false;
        }
    }
    return true;
}

SocketRead Socket::Read(std::uint8_t* into, std::size_t size, std::size_t& got, SocketError& error) {
    got = 0;
    ssize_t n;
    do {
        n = ::recv(static_cast<int>(handle_), into, size, 0);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        got = static_cast<std::size_t>(n);
        AcknowledgeAtOnce(static_cast<int>(handle_));
        return SocketRead::Data;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return SocketRead::Nothing;
    if (n == 0) error = {SocketFault::Closed, {}};
    else SetError(error, errno);
    return SocketRead::Ended;
}

void Socket::WaitReadable(int timeoutMs) const {
    if (timeoutMs <= 0) return;
    if (handle_ < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return;
    }
    pollfd p{static_cast<int>(handle_), POLLIN, 0};
    ::poll(&p, 1, timeoutMs);
}

}  // namespace lumenor
