#pragma once
// What the socket layer (Socket.cpp) asks of the operating system where BSD sockets and Winsock
// differ: the descriptor, closing it, non-blocking mode, waiting on it, error codes and their
// words, the options of a line. One file per platform (SocketPosix.cpp, SocketWin32.cpp). The
// calls both have alike (getaddrinfo, connect, bind, ...) are made in Socket.cpp itself, on the
// descriptor as the system types it (Native).
#include <cstddef>
#include <cstdint>
#include <span>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

#include "link/Socket.h"

namespace lumenor::socket_system {

// A descriptor as Socket keeps it; NoHandle when there is none.
using SystemHandle = std::intptr_t;
constexpr SystemHandle NoHandle = -1;
#ifdef _WIN32
inline SOCKET Native(SystemHandle h) { return static_cast<SOCKET>(h); }
#else
inline int Native(SystemHandle h) { return static_cast<int>(h); }
#endif

// Makes the socket calls usable (Winsock's start-up, once); false with error set when it failed.
bool Start(SocketError& error);
// A new non-blocking TCP stream of the family, not handed to child processes; NoHandle on failure.
SystemHandle OpenStream(int family);
void CloseStream(SystemHandle h);
// Takes a waiting connection off a listener, non-blocking as well; NoHandle on failure.
SystemHandle AcceptStream(SystemHandle listener, sockaddr_storage& from, socklen_t& length);

// Waits up to ms for h to be readable (or writable), or failed; true when either.
bool WaitSlice(SystemHandle h, bool write, int ms);
// Waits up to ms for a or b to be readable (or failed).
void WaitReadableEither(SystemHandle a, SystemHandle b, int ms);

// Writes or reads what the system takes at once (a call that was interrupted is made again):
// the byte count, or a negative number with LastError() saying why.
long SendSome(SystemHandle h, std::span<const std::uint8_t> bytes);
long ReceiveSome(SystemHandle h, std::uint8_t* into, std::size_t size);

// The code of the last failed call, and what such codes mean.
int LastError();
SocketError ErrorOf(int code);
// The failure of getaddrinfo, from its status.
SocketError ResolveErrorOf(int status);
bool WouldBlock(int code);       // nothing to read, or no room to write, just now
bool ConnectPending(int code);   // a non-blocking connect under way
bool AcceptAgain(int code);      // an accept that found no connection, or one that gave up meanwhile
// How a non-blocking connect ended once the stream is writable: 0 connected, else the error code.
int ConnectResult(SystemHandle h);

// getaddrinfo's flag for a numeric port, where it is given one.
extern const int NumericServiceFlag;
// A listener's claim on its address, as each system wants it said.
void ClaimAddress(SystemHandle listener);
// Keep-alive with short timers and the like, so a peer that vanished is noticed within seconds.
void KeepAliveBriefly(SystemHandle h);

}  // namespace lumenor::socket_system
