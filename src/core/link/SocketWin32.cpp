// The socket layer over Winsock. Waits use select(), which reports a failed connection in its
// exception set (WSAPoll did not, on older Windows).
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "link/BoundedCall.h"
#include "link/Socket.h"
#include "link/Win32Line.h"

namespace lumenor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int ListenResolveMs = 2000;

SOCKET Win(std::intptr_t handle) { return static_cast<SOCKET>(handle); }

// Winsock is started once, for the life of the program.
bool StartWinsock() {
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SocketFault Classify(int err) {
    switch (err) {
        case WSAECONNREFUSED: return SocketFault::Refused;
        case WSAENETUNREACH: case WSAEHOSTUNREACH: case WSAENETDOWN: case WSAEHOSTDOWN: return SocketFault::NoRoute;
        case WSAETIMEDOUT: return SocketFault::TimedOut;
        case WSAECONNRESET: case WSAECONNABORTED: case WSAENETRESET: return SocketFault::Reset;
        case WSAHOST_NOT_FOUND: case WSATRY_AGAIN: case WSANO_RECOVERY: case WSANO_DATA: return SocketFault::NoSuchHost;
        default: return SocketFault::Failed;
    }
}

bool SetError(SocketError& error, int err) {
    error = {Classify(err), SystemMessage(static_cast<DWORD>(err))};
    return false;
}

SOCKET OpenStream(int family) {
    const SOCKET s = ::socket(family, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return s;
    u_long on = 1;
    ::ioctlsocket(s, FIONBIO, &on);
    ::SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    return s;
}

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
    hints.ai_flags = AI_NUMERICHOST | (passive ? AI_PASSIVE : 0);
    const char* node = host.empty() ? nullptr : host.c_str();
    if (::getaddrinfo(node, service.c_str(), &hints, &r->Result) == 0) return r;
    r->Result = nullptr;
    hints.ai_flags = AI_ADDRCONFIG;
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
        SetError(error, r->Status);
        if (error.Fault == SocketFault::Failed) error.Fault = SocketFault::NoSuchHost;
        return nullptr;
    }
    return r;
}

// Waits a slice at a time until s is readable (or writable), or failed, or the deadline passed;
// 1 ready, 0 time out, -1 the person gave up.
int SelectUntil(SOCKET s, bool write, Clock::time_point deadline, const LineWait& wait) {
    for (;;) {
        const int left = MillisecondsLeft(deadline);
        fd_set ready, failed;
        FD_ZERO(&ready);
        FD_ZERO(&failed);
        FD_SET(s, &ready);
        FD_SET(s, &failed);
        const int slice = std::min(left, PortWaitSliceMs);
        timeval tv{slice / 1000, (slice % 1000) * 1000};
        const int n = ::select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, &tv);
        if (n != 0) return 1;
        if (left == 0) return 0;
        if (wait.Cancelled() || !wait.Keep()) return -1;
    }
}

SOCKET ConnectOne(const addrinfo& a, Clock::time_point deadline, const LineWait& wait, SocketError& error) {
    const SOCKET s = OpenStream(a.ai_family);
    if (s == INVALID_SOCKET) return SetError(error, ::WSAGetLastError()), INVALID_SOCKET;
    if (::connect(s, a.ai_addr, static_cast<int>(a.ai_addrlen)) == 0) return s;
    if (::WSAGetLastError() != WSAEWOULDBLOCK) {
        SetError(error, ::WSAGetLastError());
        ::closesocket(s);
        return INVALID_SOCKET;
    }
    const int ready = SelectUntil(s, true, deadline, wait);
    int err = 0;
    int len = sizeof err;
    if (ready > 0 && ::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &len) == 0 && err == 0)
        return s;
    if (ready > 0) SetError(error, err ? err : WSAECONNREFUSED);
    else error = {ready < 0 ? SocketFault::Cancelled : SocketFault::TimedOut, {}};
    ::closesocket(s);
    return INVALID_SOCKET;
}

std::string AddressText(const sockaddr* a, int len) {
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
    ::closesocket(Win(handle_));
    handle_ = -1;
}

Socket Socket::Connect(const std::string& host, std::uint16_t port, int timeoutMs, const LineWait& wait,
                       SocketError& error) {
    if (!StartWinsock()) return error = {SocketFault::Failed, "Winsock"}, Socket{};
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const auto r = Resolve(host, port, false, timeoutMs, wait, error);
    if (!r) return {};
    for (const addrinfo* a = r->Result; a; a = a->ai_next) {
        const SOCKET s = ConnectOne(*a, deadline, wait, error);
        if (s != INVALID_SOCKET) return Socket(static_cast<std::intptr_t>(s));
        if (error.Fault == SocketFault::Cancelled || error.Fault == SocketFault::TimedOut) break;
    }
    return {};
}

Socket Socket::Listen(const std::string& host, std::uint16_t port, SocketError& error) {
    if (!StartWinsock()) return error = {SocketFault::Failed, "Winsock"}, Socket{};
    // A name to listen on is this computer's own: it resolves at once, or not at all.
    const LineWait now;
    const auto r = Resolve(host.empty() ? "::" : host, port, true, ListenResolveMs, now, error);
    const auto all4 = host.empty() ? Resolve("0.0.0.0", port, true, 0, now, error) : nullptr;
    for (const auto& res : {r, all4}) {
        if (!res) continue;
        for (const addrinfo* a = res->Result; a; a = a->ai_next) {
            const SOCKET s = OpenStream(a->ai_family);
            if (s == INVALID_SOCKET) {
                SetError(error, ::WSAGetLastError());
                continue;
            }
            // Windows lets a second program bind the same port unless told not to.
            const BOOL on = TRUE;
            ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
            if (a->ai_family == AF_INET6 && host.empty()) {
                const DWORD off = 0;
                ::setsockopt(s, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&off), sizeof off);
            }
            if (::bind(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0 && ::listen(s, 1) == 0) {
                error = {};
                return Socket(static_cast<std::intptr_t>(s));
            }
            SetError(error, ::WSAGetLastError());
            ::closesocket(s);
        }
    }
    return {};
}

Socket Socket::Accept(int timeoutMs, const LineWait& wait, std::string& peer, SocketError& error) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        const int ready = SelectUntil(Win(handle_), false, deadline, wait);
        if (ready <= 0) {
            error = {ready < 0 ? SocketFault::Cancelled : SocketFault::TimedOut, {}};
            return {};
        }
        sockaddr_storage from{};
        int len = sizeof from;
        const SOCKET client = ::accept(Win(handle_), reinterpret_cast<sockaddr*>(&from), &len);
        if (client != INVALID_SOCKET) {
            u_long on = 1;
            ::ioctlsocket(client, FIONBIO, &on);
            peer = AddressText(reinterpret_cast<sockaddr*>(&from), len);
            return Socket(static_cast<std::intptr_t>(client));
        }
        const int err = ::WSAGetLastError();
        if (err != WSAEWOULDBLOCK && err != WSAECONNRESET) {
            SetError(error, err);
            return {};
        }
    }
}

std::uint16_t Socket::LocalPort() const {
    sockaddr_storage a{};
    int len = sizeof a;
    if (handle_ < 0 || ::getsockname(Win(handle_), reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
}

void Socket::TuneForLine() {
    const SOCKET s = Win(handle_);
    const BOOL on = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    // Quiet for 2 s, then a probe a second: a vanished peer is given up within seconds.
    tcp_keepalive keep{1, 2000, 1000};
    DWORD returned = 0;
    ::WSAIoctl(s, SIO_KEEPALIVE_VALS, &keep, sizeof keep, nullptr, 0, &returned, nullptr, nullptr);
}

bool Socket::SendAll(std::span<const std::uint8_t> bytes, int timeoutMs, const KeepWaiting& keepWaiting,
                     SocketError& error) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    while (!bytes.empty()) {
        const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20));
        const int n = ::send(Win(handle_), reinterpret_cast<const char*>(bytes.data()), chunk, 0);
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n == SOCKET_ERROR && ::WSAGetLastError() != WSAEWOULDBLOCK) return SetError(error, ::WSAGetLastError());
        const LineWait wait{keepWaiting, [] { return false; }};
        if (SelectUntil(Win(handle_), true, deadline, wait) <= 0) {
            error = {SocketFault::TimedOut, {}};
            return false;
        }
    }
    return true;
}

SocketRead Socket::Read(std::uint8_t* into, std::size_t size, std::size_t& got, SocketError& error) {
    got = 0;
    const int n = ::recv(Win(handle_), reinterpret_cast<char*>(into), static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
    if (n > 0) {
        got = static_cast<std::size_t>(n);
        return SocketRead::Data;
    }
    if (n == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK) return SocketRead::Nothing;
    if (n == 0) error = {SocketFault::Closed, {}};
    else SetError(error, ::WSAGetLastError());
    return SocketRead::Ended;
}

void Socket::WaitReadable(int timeoutMs) const {
    if (timeoutMs <= 0) return;
    if (handle_ < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return;
    }
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(Win(handle_), &ready);
    FD_SET(Win(handle_), &failed);
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::select(0, &ready, nullptr, &failed, &tv);
}

}  // namespace lumenor
