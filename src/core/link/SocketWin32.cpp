// The socket layer's system calls over Winsock. Waits use select(), which reports a failed
// connection in its exception set (WSAPoll did not, on older Windows).
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>

#include <algorithm>

#include "link/SocketSystem.h"
#include "link/Win32Line.h"

namespace lumenor::socket_system {
namespace {

// One call moves a megabyte at the most: Winsock counts in int.
constexpr std::size_t MaxCall = 1 << 20;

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

void SetNonBlocking(SOCKET s) {
    u_long on = 1;
    ::ioctlsocket(s, FIONBIO, &on);
}

SystemHandle AsHandle(SOCKET s) { return s == INVALID_SOCKET ? NoHandle : static_cast<SystemHandle>(s); }

}  // namespace

const int NumericServiceFlag = 0;

// Winsock is started once, for the life of the program.
bool Start(SocketError& error) {
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) error = {SocketFault::Failed, "Winsock"};
    return started;
}

SystemHandle OpenStream(int family) {
    const SOCKET s = ::socket(family, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return NoHandle;
    SetNonBlocking(s);
    ::SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    return AsHandle(s);
}

void CloseStream(SystemHandle h) { ::closesocket(Native(h)); }

SystemHandle AcceptStream(SystemHandle listener, sockaddr_storage& from, socklen_t& length) {
    const SOCKET client = ::accept(Native(listener), reinterpret_cast<sockaddr*>(&from), &length);
    if (client != INVALID_SOCKET) SetNonBlocking(client);
    return AsHandle(client);
}

bool WaitSlice(SystemHandle h, bool write, int ms) {
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(Native(h), &ready);
    FD_SET(Native(h), &failed);
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    // A failed select is as good as ready: the call that follows finds out what is wrong.
    return ::select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, &tv) != 0;
}

void WaitReadableEither(SystemHandle a, SystemHandle b, int ms) {
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    for (const SystemHandle h : {a, b}) {
        FD_SET(Native(h), &ready);
        FD_SET(Native(h), &failed);
    }
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    ::select(0, &ready, nullptr, &failed, &tv);
}

long SendSome(SystemHandle h, std::span<const std::uint8_t> bytes) {
    const int chunk = static_cast<int>(std::min(bytes.size(), MaxCall));
    return ::send(Native(h), reinterpret_cast<const char*>(bytes.data()), chunk, 0);
}

long ReceiveSome(SystemHandle h, std::uint8_t* into, std::size_t size) {
    return ::recv(Native(h), reinterpret_cast<char*>(into), static_cast<int>(std::min(size, MaxCall)), 0);
}

int LastError() { return ::WSAGetLastError(); }

SocketError ErrorOf(int code) { return {Classify(code), SystemMessage(static_cast<DWORD>(code))}; }

SocketError ResolveErrorOf(int status) {
    SocketError error = ErrorOf(status);
    if (error.Fault == SocketFault::Failed) error.Fault = SocketFault::NoSuchHost;
    return error;
}

bool WouldBlock(int code) { return code == WSAEWOULDBLOCK; }
bool ConnectPending(int code) { return code == WSAEWOULDBLOCK; }
bool AcceptAgain(int code) { return code == WSAEWOULDBLOCK || code == WSAECONNRESET; }

int ConnectResult(SystemHandle h) {
    int err = 0;
    int len = sizeof err;
    if (::getsockopt(Native(h), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &len) != 0) return WSAECONNREFUSED;
    return err;
}

// Windows lets a second program bind the same port unless told not to.
void ClaimAddress(SystemHandle listener) {
    const BOOL on = TRUE;
    ::setsockopt(Native(listener), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
}

void KeepAliveBriefly(SystemHandle h) {
    // Quiet for 2 s, then a probe a second: a vanished peer is given up within seconds.
    tcp_keepalive keep{1, 2000, 1000};
    DWORD returned = 0;
    ::WSAIoctl(Native(h), SIO_KEEPALIVE_VALS, &keep, sizeof keep, nullptr, 0, &returned, nullptr, nullptr);
}

}  // namespace lumenor::socket_system
