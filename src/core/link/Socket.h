#pragma once
// A TCP stream socket, the one socket layer every network line shares (Socket.cpp; its system
// calls in SocketPosix.cpp over BSD sockets, SocketWin32.cpp over Winsock). Every call that can
// take time waits in slices, asking a LineWait between them, and never blocks the caller for longer
// than a slice; descriptors are non-blocking throughout. It knows nothing of frames or of what a
// line is.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "link/Line.h"

namespace lumenor {

// How a socket call failed, in the classes the person is told apart.
enum class SocketFault {
    None,
    NoSuchHost,  // the name does not resolve
    Refused,     // nobody listens on that port
    NoRoute,     // the network or host is unreachable
    TimedOut,    // no answer within the bound
    Cancelled,   // the person gave up
    Closed,      // the peer closed the connection
    Reset,       // the peer (or the network) broke the connection
    Failed,      // anything else
};

struct SocketError {
    SocketFault Fault = SocketFault::None;
    std::string System;  // the operating system's own words, when it had any
};

// What a read without waiting found.
enum class SocketRead { Data, Nothing, Ended };

class Socket {
public:
    Socket() = default;
    ~Socket() { Close(); }
    Socket(Socket&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Resolves host (a name, an IPv4 or an IPv6 address) and connects to the first of its addresses
    // that takes the connection, all within timeoutMs. A name resolves on a worker thread, so the
    // caller's slices go on meanwhile. Not open on failure, error says why.
    static Socket Connect(const std::string& host, std::uint16_t port, int timeoutMs, const LineWait& wait,
                          SocketError& error);
    // Listens on host:port (an empty host: every address of this computer, IPv6 and IPv4).
    static Socket Listen(const std::string& host, std::uint16_t port, SocketError& error);
    // Takes the first connection to this listening socket within timeoutMs; peer gets its address.
    Socket Accept(int timeoutMs, const LineWait& wait, std::string& peer, SocketError& error) const;
    // The port a listening socket was given (useful after listening on port 0).
    std::uint16_t LocalPort() const;

    bool IsOpen() const { return handle_ >= 0; }
    void Close();
    // The descriptor (a SOCKET on Windows), for a caller that waits on several at once; -1 when closed.
    std::intptr_t Handle() const { return handle_; }
    // No delay for small writes (a request goes out whole at once) and keep-alive with short timers,
    // so a peer that vanished without a word is noticed within seconds.
    void TuneForLine();

    // Writes all of bytes, normally in one call, waiting for room within timeoutMs. False with error
    // set otherwise.
    bool SendAll(std::span<const std::uint8_t> bytes, int timeoutMs, const KeepWaiting& keepWaiting,
                 SocketError& error);
    // Reads what has arrived, at most size bytes, without waiting; got is how many. Ended: the peer
    // closed or broke the connection (error says which).
    SocketRead Read(std::uint8_t* into, std::size_t size, std::size_t& got, SocketError& error);
    // Sleeps until bytes arrive, the peer closes, or timeoutMs passed; with also (when open), until
    // either socket has something (a listener: a caller).
    void WaitReadable(int timeoutMs, const Socket* also = nullptr) const;

private:
    explicit Socket(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_ = -1;
};

// A reader's words for a failure: "соединение отвергнуто", ...; with the system's own in brackets.
std::string SocketErrorText(const SocketError& error);

}  // namespace lumenor
