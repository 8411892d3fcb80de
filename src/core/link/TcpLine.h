#pragma once
// A TCP connection as a line: to a gateway or a modem in server mode (tcp://, and the connection
// under rfc2217://), or from a modem that calls in (listen://: the first connection within the
// wait for the call is the line). Bytes pass unchanged both ways; the sockets are Socket.h's.
#include <cstdint>
#include <string>
#include <vector>

#include "link/Line.h"
#include "link/LineAddress.h"
#include "link/LineSettings.h"
#include "link/Socket.h"

namespace lumenor {

class TcpLine final : public Line {
public:
    // The speed is the meter's side of the gateway: it times the bytes and the answer waits.
    TcpLine(const LineAddress& address, const LineSettings& settings);
    ~TcpLine() override { Close(); }

    // Connects (or waits for the call) within the channel's bound, in slices that ask wait.
    bool Open(const LineWait& wait) override;
    void Close() override;
    bool IsOpen() const override { return socket_.IsOpen(); }
    // Drops what was received, on the socket as well: nothing of it is anyone's answer now.
    void Discard() override;
    // One write for the whole request; the bytes leave the gateway their line time later.
    std::optional<TimePoint> Send(std::span<const std::uint8_t> request, int limitMs, const LineWait& wait) override;
    bool Take(std::vector<std::uint8_t>& into, std::size_t most) override;
    void WaitForInput(int timeoutMs, int quietMicros) override;

    bool Lost() const override { return lost_; }
    std::string LostReason() const override;
    PortResult Result() const override { return result_; }
    const std::string& LastError() const override { return lastError_; }
    LineTiming Timing() const override { return timing_; }

private:
    bool Connect(const LineWait& wait);
    bool AwaitCall(const LineWait& wait);
    // A gateway that will serve nobody says so and closes at once: heard here, it refuses the open.
    bool Settle(int connectMs);
    bool Fail(PortResult result, const std::string& why);
    // One read off the socket into pending_; false when there is nothing (more) to read.
    bool ReadBurst();
    void Lose(const SocketError& error);
    // What the peer said since the connection began, when it was text: a gateway's own words.
    std::string HeardText() const;

    LineAddress address_;
    LineTiming timing_;
    int connectMs_;
    int waitCallMs_;
    Socket socket_;
    std::vector<std::uint8_t> pending_;
    std::string heard_;  // the first bytes received on this connection
    PortResult result_ = PortResult::Ok;
    std::string lastError_;
    std::string lostWhy_;  // why it was lost, without the address
    bool lost_ = false;
};

}  // namespace lumenor
