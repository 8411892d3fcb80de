// The socket layer itself, the same on every platform; what the systems do differently is in
// SocketSystem.h.
#include "link/Socket.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "link/BoundedCall.h"
#include "link/SocketSystem.h"

namespace lumenor {

using namespace socket_system;

namespace {

using Clock = std::chrono::steady_clock;

// Listen takes no time limit from its caller, so this bounds the look-up of a name given to it.
constexpr int ListenResolveMs = 2000;

struct FaultWords {
    SocketFault Fault;
    const char* Words;
};

// SocketFault::None has no entry here; SocketErrorText starts from its general wording, so a
// missing class still yields text.
constexpr FaultWords Words[] = {
    {SocketFault::NoSuchHost, "нет такого узла"},
    {SocketFault::Refused, "соединение отвергнуто"},
    {SocketFault::NoRoute, "нет пути к узлу"},
    {SocketFault::TimedOut, "нет ответа в отведенное время"},
    {SocketFault::Cancelled, "прервано"},
    {SocketFault::Closed, "соединение закрыто другой стороной"},
    {SocketFault::Reset, "соединение разорвано"},
    {SocketFault::Failed, "ошибка сети"},
};

// Always returns false, so a bool caller can record the error and fail in one statement.
bool SetError(SocketError& error, int code) {
    error = ErrorOf(code);
    return false;
}

// A negative time-out counts as zero: the deadline is then now, and WaitUntil still makes one
// check without waiting.
Clock::time_point DeadlineIn(int timeoutMs) { return Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0)); }

// getaddrinfo may take its time over a name; it runs on a thread of its own, which owns its answer
// and may outlive a caller that gave up.
struct Resolution {
    // Guards Status and Result, which the look-up thread may write while the caller is giving up.
    std::mutex Lock;
    addrinfo* Result = nullptr;
    int Status = 0;
    // Runs when the last shared_ptr goes, be it the caller's or the look-up thread's, so an answer
    // that arrives after the caller left is still freed.
    ~Resolution() {
        if (Result) ::freeaddrinfo(Result);
    }
};

// Tries the host as a numeric address first, then as a name on a worker thread. The list belongs
// to the returned Resolution, so its addresses are valid only while the caller holds that pointer.
// Null means failure, with error set.
std::shared_ptr<Resolution> Resolve(const std::string& host, std::uint16_t port, bool passive, int timeoutMs,
                                    const LineWait& wait, SocketError& error) {
    auto r = std::make_shared<Resolution>();
    const std::string service = std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | NumericServiceFlag | (passive ? AI_PASSIVE : 0);
    // A numeric address (or none, to listen on all) needs no look-up: no thread for it.
    const char* node = host.empty() ? nullptr : host.c_str();
    if (::getaddrinfo(node, service.c_str(), &hints, &r->Result) == 0) return r;
    // The failed call's output is not relied on: the destructor must see either null or a list
    // that a successful call returned.
    r->Result = nullptr;
    hints.ai_flags = NumericServiceFlag | AI_ADDRCONFIG;
    // The lambda holds copies of everything it reads, and a share of r, because it may still be
    // running after this function has returned.
    const bool inTime = RunBounded(
        [r, host, service, hints] {
            // The slow call fills a local, and the lock is taken only to hand the answer over; the
            // caller never waits on the lock for the length of a look-up.
            addrinfo* found = nullptr;
            const int status = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
            const std::lock_guard<std::mutex> guard(r->Lock);
            r->Status = status;
            r->Result = found;
        },
        timeoutMs, wait.Keep, [] {});
    // Declared after r, so it unlocks before r lets go of the Resolution that contains the mutex.
    const std::lock_guard<std::mutex> guard(r->Lock);
    if (!inTime) {
        error = {wait.Cancelled() ? SocketFault::Cancelled : SocketFault::TimedOut, {}};
        return nullptr;
    }
    if (r->Status != 0 || !r->Result) {
        error = ResolveErrorOf(r->Status);
        return nullptr;
    }
    return r;
}

// Waits a slice at a time until h is readable (or writable), or failed, or the deadline passed;
// 1 ready, 0 time out, -1 the person gave up.
int WaitUntil(SystemHandle h, bool write, Clock::time_point deadline, const LineWait& wait) {
    for (;;) {
        const int left = MillisecondsLeft(deadline);
        // Once more at the deadline, without waiting: what is ready then still counts.
        if (WaitSlice(h, write, std::min(left, PortWaitSliceMs))) return 1;
        // Checked after readiness and before cancelling: a handle that is ready at the deadline
        // gives 1, and a deadline that has passed gives 0 even if the person gave up too.
        if (left == 0) return 0;
        if (wait.Cancelled() || !wait.Keep()) return -1;
    }
}

// One address: a non-blocking connect finished within the deadline.
SystemHandle ConnectOne(const addrinfo& a, Clock::time_point deadline, const LineWait& wait, SocketError& error) {
    // The caller owns the handle returned; on each failure path the stream is closed here.
    const SystemHandle h = OpenStream(a.ai_family);
    if (h == NoHandle) return SetError(error, LastError()), NoHandle;
    if (::connect(Native(h), a.ai_addr, static_cast<socklen_t>(a.ai_addrlen)) == 0) return h;
    // Saved at once, since closing the stream may overwrite the system's last error.
    const int started = LastError();
    if (!ConnectPending(started)) {
        SetError(error, started);
        CloseStream(h);
        return NoHandle;
    }
    // Ready means only that the attempt ended, perhaps in failure, so ConnectResult has to tell
    // which.
    const int ready = WaitUntil(h, true, deadline, wait);
    const int result = ready > 0 ? ConnectResult(h) : 0;
    if (ready > 0 && result == 0) return h;
    if (ready > 0) SetError(error, result);
    else error = {ready < 0 ? SocketFault::Cancelled : SocketFault::TimedOut, {}};
    CloseStream(h);
    return NoHandle;
}

// A listener on one address of the resolution, or NoHandle with error set.
SystemHandle ListenOne(const addrinfo& a, bool everyAddress, SocketError& error) {
    const SystemHandle h = OpenStream(a.ai_family);
    if (h == NoHandle) return SetError(error, LastError()), NoHandle;
    // This and the IPv6 option below influence how the address is bound, so both come before bind.
    ClaimAddress(h);
    if (a.ai_family == AF_INET6 && everyAddress) {
        // Turning "IPv6 only" off lets one listener on every address take IPv4 callers as well.
        const int off = 0;
        ::setsockopt(Native(h), IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&off), sizeof off);
    }
    // Success clears error, which may still hold the failure of an address or look-up tried before
    // this one.
    if (::bind(Native(h), a.ai_addr, static_cast<socklen_t>(a.ai_addrlen)) == 0 && ::listen(Native(h), 1) == 0) {
        error = {};
        return h;
    }
    SetError(error, LastError());
    CloseStream(h);
    return NoHandle;
}

std::string AddressText(const sockaddr* a, socklen_t len) {
    // A caller over IPv4 reaches a listener on every address as ::ffff:a.b.c.d: shown as a.b.c.d.
    sockaddr_in v4{};
    // A mapped address carries the IPv4 one in the last 4 of its 16 bytes, hence the offset of 12.
    // The port is copied as it stands, being in network order in both structures. v4 lives outside
    // this block because a points to it until getnameinfo is done.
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
    // The numeric flags keep this from looking up the caller's name, which could block.
    if (::getnameinfo(a, len, host, sizeof host, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return "?";
    // Brackets keep the colons of an IPv6 address apart from the one before the port.
    const bool v6 = a->sa_family == AF_INET6;
    return (v6 ? "[" : "") + std::string(host) + (v6 ? "]:" : ":") + service;
}

}  // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
    // Without this test, assigning a socket to itself would close it.
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

void Socket::Close() {
    // Makes a second Close harmless, including the destructor's after an explicit one.
    if (handle_ < 0) return;
    CloseStream(handle_);
    handle_ = -1;
}

Socket Socket::Connect(const std::string& host, std::uint16_t port, int timeoutMs, const LineWait& wait,
                       SocketError& error) {
    if (!Start(error)) return {};
    // Taken before the look-up, so that both share one limit: with 3000 ms given and 1000 spent on
    // the name, 2000 remain for all the addresses together.
    const auto deadline = DeadlineIn(timeoutMs);
    const auto r = Resolve(host, port, false, timeoutMs, wait, error);
    if (!r) return {};
    for (const addrinfo* a = r->Result; a; a = a->ai_next) {
        const SystemHandle h = ConnectOne(*a, deadline, wait, error);
        if (h != NoHandle) return Socket(h);
        // A refusal or missing route moves on to the next address; a time-out or cancelling ends
        // the attempt. If none connects, error is that of the last address tried.
        if (error.Fault == SocketFault::Cancelled || error.Fault == SocketFault::TimedOut) break;
    }
    return {};
}

Socket Socket::Listen(const std::string& host, std::uint16_t port, SocketError& error) {
    if (!Start(error)) return {};
    // A name to listen on is this computer's own: it resolves at once, or not at all.
    const LineWait now;
    const auto r = Resolve(host.empty() ? "::" : host, port, true, ListenResolveMs, now, error);
    // A computer without IPv6 listens on IPv4's every address instead.
    const auto all4 = host.empty() ? Resolve("0.0.0.0", port, true, 0, now, error) : nullptr;
    // The IPv6 result goes first, and the IPv4 one is reached only if no listener came of it.
    // Either may be null.
    for (const auto& res : {r, all4}) {
        if (!res) continue;
        for (const addrinfo* a = res->Result; a; a = a->ai_next) {
            const SystemHandle h = ListenOne(*a, host.empty(), error);
            if (h != NoHandle) return Socket(h);
        }
    }
    return {};
}

Socket Socket::Accept(int timeoutMs, const LineWait& wait, std::string& peer, SocketError& error) const {
    const auto deadline = DeadlineIn(timeoutMs);
    // A connection that vanished before it was accepted leads back to waiting, against the same
    // deadline.
    for (;;) {
        const int ready = WaitUntil(handle_, false, deadline, wait);
        if (ready <= 0) {
            error = {ready < 0 ? SocketFault::Cancelled : SocketFault::TimedOut, {}};
            return {};
        }
        sockaddr_storage from{};
        // accept overwrites the length, so it is set afresh on each round.
        socklen_t len = sizeof from;
        const SystemHandle client = AcceptStream(handle_, from, len);
        if (client != NoHandle) {
            peer = AddressText(reinterpret_cast<sockaddr*>(&from), len);
            return Socket(client);
        }
        // A caller that gave up between its connection and our accept is none.
        const int code = LastError();
        if (!AcceptAgain(code)) {
            SetError(error, code);
            return {};
        }
    }
}

std::uint16_t Socket::LocalPort() const {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    // 0 stands for "no port": the socket is closed or the system could not tell.
    if (handle_ < 0 || ::getsockname(Native(handle_), reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
}

void Socket::TuneForLine() {
    const int on = 1;
    ::setsockopt(Native(handle_), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    KeepAliveBriefly(handle_);
}

// Sends first and waits only when there is no room, so the time limit is not consulted while bytes
// keep moving. If 600 of 1000 bytes are taken, the span shrinks to the last 400 and the loop goes
// on. On failure, part of the bytes may already have gone out.
bool Socket::SendAll(std::span<const std::uint8_t> bytes, int timeoutMs, const KeepWaiting& keepWaiting,
                     SocketError& error) {
    const auto deadline = DeadlineIn(timeoutMs);
    while (!bytes.empty()) {
        const long n = SendSome(handle_, bytes);
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0) {
            const int code = LastError();
            if (!WouldBlock(code)) return SetError(error, code);
        }
        // Cancelled is fixed at false here, so keepWaiting alone can end the wait early; that is
        // reported as TimedOut, like the deadline.
        const LineWait wait{keepWaiting, [] { return false; }};
        if (WaitUntil(handle_, true, deadline, wait) <= 0) {
            error = {SocketFault::TimedOut, {}};
            return false;
        }
    }
    return true;
}

// size must be above zero: a receive of 0 bytes is taken as the peer's orderly close.
SocketRead Socket::Read(std::uint8_t* into, std::size_t size, std::size_t& got, SocketError& error) {
    got = 0;
    const long n = ReceiveSome(handle_, into, size);
    if (n > 0) {
        got = static_cast<std::size_t>(n);
        return SocketRead::Data;
    }
    // The error code means something only after a negative result, so it is not asked for on a
    // close.
    const int code = n < 0 ? LastError() : 0;
    if (n < 0 && WouldBlock(code)) return SocketRead::Nothing;
    if (n == 0) error = {SocketFault::Closed, {}};
    else SetError(error, code);
    return SocketRead::Ended;
}

void Socket::WaitReadable(int timeoutMs, const Socket* also) const {
    if (timeoutMs <= 0) return;
    if (handle_ < 0) {
        // A closed socket still uses up the time, so a caller that loops over this does not spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return;
    }
    // Returning does not promise data, since the wait may just have run out; Read or Accept finds
    // out.
    if (also && also->handle_ >= 0) return WaitReadableEither(handle_, also->handle_, timeoutMs);
    WaitSlice(handle_, false, timeoutMs);
}

// For Refused with system words X the result is "соединение отвергнуто (X)"; without system words
// the brackets are left out.
std::string SocketErrorText(const SocketError& error) {
    std::string text = "ошибка сети";
    for (const FaultWords& w : Words)
        if (w.Fault == error.Fault) text = w.Words;
    if (!error.System.empty()) text += " (" + error.System + ")";
    return text;
}

}  // namespace lumenor
