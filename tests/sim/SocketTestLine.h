#pragma once
// Test support only: the plainest TCP connection as a line, for trying the Telnet layer against
// servers that run outside the tests (scripts/test-rfc2217.sh). Blocking connect, a write that
// hands the whole request to the kernel, reads that never wait, poll for the wait.
#include <cstdint>
#include <string>
#include <vector>

#include "link/Line.h"

namespace lumenor::test {

class SocketTestLine final : public Line {
public:
    SocketTestLine(std::string host, std::uint16_t port, int speed) : host_(std::move(host)), port_(port), speed_(speed) {}
    ~SocketTestLine() override { Close(); }
    SocketTestLine(const SocketTestLine&) = delete;
    SocketTestLine& operator=(const SocketTestLine&) = delete;

    bool Open(const LineWait& wait) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    void Discard() override;
    std::optional<TimePoint> Send(std::span<const std::uint8_t> request, int limitMs, const LineWait& wait) override;
    bool Take(std::vector<std::uint8_t>& into, std::size_t most) override;
    void WaitForInput(int timeoutMs, int quietMicros) override;
    bool Lost() const override { return lost_; }
    std::string LostReason() const override { return host_ + ": connection closed"; }
    PortResult Result() const override { return error_.empty() ? PortResult::Ok : PortResult::Failed; }
    const std::string& LastError() const override { return error_; }
    LineTiming Timing() const override { return {speed_, 0}; }

private:
    std::string host_;
    std::uint16_t port_;
    int speed_;
    int fd_ = -1;
    bool lost_ = false;
    std::string error_;
};

}  // namespace lumenor::test
