// The socket layer's system calls over BSD sockets.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "link/SocketSystem.h"

namespace lumenor::socket_system {
namespace {

SocketFault Classify(int err) {
    switch (err) {
        case ECONNREFUSED: return SocketFault::Refused;
        case ENETUNREACH: case EHOSTUNREACH: case ENETDOWN: case EHOSTDOWN: return SocketFault::NoRoute;
        case ETIMEDOUT: return SocketFault::TimedOut;
        case ECONNRESET: case ECONNABORTED: case EPIPE: return SocketFault::Reset;
        default: return SocketFault::Failed;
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

}  // namespace

const int NumericServiceFlag = AI_NUMERICSERV;

bool Start(SocketError&) { return true; }

SystemHandle OpenStream(int family) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
#ifdef SO_NOSIGPIPE
    if (fd >= 0) {
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
    }
#endif
    return fd < 0 ? NoHandle : fd;
}

void CloseStream(SystemHandle h) { ::close(Native(h)); }

SystemHandle AcceptStream(SystemHandle listener, sockaddr_storage& from, socklen_t& length) {
    const int fd = ::accept4(Native(listener), reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    return fd < 0 ? NoHandle : fd;
}

bool WaitSlice(SystemHandle h, bool write, int ms) {
    pollfd p{Native(h), static_cast<short>(write ? POLLOUT : POLLIN), 0};
    const int ready = ::poll(&p, 1, ms);
    // A failed poll is as good as ready: the call that follows finds out what is wrong.
    return ready > 0 || (ready < 0 && errno != EINTR);
}

void WaitReadableEither(SystemHandle a, SystemHandle b, int ms) {
    pollfd p[2] = {{Native(a), POLLIN, 0}, {Native(b), POLLIN, 0}};
    ::poll(p, 2, ms);
}

long SendSome(SystemHandle h, std::span<const std::uint8_t> bytes) {
    int flags = 0;
#ifdef MSG_NOSIGNAL
    flags = MSG_NOSIGNAL;  // a closed peer is an error here, not a signal that ends the program
#endif
    ssize_t n;
    do {
        n = ::send(Native(h), bytes.data(), bytes.size(), flags);
    } while (n < 0 && errno == EINTR);
    return n;
}

long ReceiveSome(SystemHandle h, std::uint8_t* into, std::size_t size) {
    ssize_t n;
    do {
        n = ::recv(Native(h), into, size, 0);
    } while (n < 0 && errno == EINTR);
    if (n > 0) AcknowledgeAtOnce(Native(h));
    return n;
}

int LastError() { return errno; }

SocketError ErrorOf(int code) { return {Classify(code), std::strerror(code)}; }

SocketError ResolveErrorOf(int status) {
    const bool unknown = status == EAI_NONAME || status == EAI_AGAIN || status == EAI_FAIL
#ifdef EAI_NODATA
                         || status == EAI_NODATA
#endif
                         || status == EAI_FAMILY;
    return {unknown ? SocketFault::NoSuchHost : SocketFault::Failed, ::gai_strerror(status)};
}

bool WouldBlock(int code) { return code == EAGAIN || code == EWOULDBLOCK; }
bool ConnectPending(int code) { return code == EINPROGRESS; }
bool AcceptAgain(int code) { return code == EAGAIN || code == EINTR || code == ECONNABORTED; }

int ConnectResult(SystemHandle h) {
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(Native(h), SOL_SOCKET, SO_ERROR, &err, &len) != 0) return ECONNREFUSED;
    return err;
}

// A listener started again at once may bind the address its last run's connections still hold.
void ClaimAddress(SystemHandle listener) {
    const int on = 1;
    ::setsockopt(Native(listener), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

void KeepAliveBriefly(SystemHandle h) {
    const int fd = Native(h);
    const int on = 1;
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

}  // namespace lumenor::socket_system
