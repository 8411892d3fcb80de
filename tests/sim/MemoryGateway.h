#pragma once
// Test support: a gateway's network side in memory, in front of simulated meters in memory. It
// speaks Telnet COM-port control as lumenor-sim's gateway does, or misbehaves as gateways in the
// field do: refuses the control, answers nothing, never confirms DTR/RTS, or says it is taken
// and closes. Bytes come out at most Chunk at a time, so every read boundary is tried.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Rfc2217Server.h"
#include "link/Line.h"

namespace lumenor::test {

class MemoryGateway final : public Line {
public:
    enum class Mode { Serves, Refuses, Silent, SaysTaken };

    MemoryGateway(std::unique_ptr<Line> meters, Mode mode) : meters_(std::move(meters)), mode_(mode) {}

    bool Open(const LineWait& wait) override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    void Discard() override { toProgram_.clear(); }
    std::optional<TimePoint> Send(std::span<const std::uint8_t> bytes, int limitMs, const LineWait& wait) override;
    bool Take(std::vector<std::uint8_t>& into, std::size_t most) override;
    void WaitForInput(int timeoutMs, int quietMicros) override;
    bool Lost() const override { return closedByFarEnd_ && toProgram_.empty(); }
    std::string LostReason() const override { return "gateway: connection closed"; }
    PortResult Result() const override { return PortResult::Ok; }
    const std::string& LastError() const override { return lastError_; }
    LineTiming Timing() const override { return meters_->Timing(); }

    const sim::Rfc2217Server& Server() const { return server_; }
    std::size_t Chunk = 1;
    bool ConfirmsControl = true;  // false: SET-CONTROL is carried out but never confirmed
    std::vector<std::uint8_t> Received;  // everything the program sent, as it came
    int Waits = 0;                       // how often the program waited for input

private:
    void MetersToProgram();

    std::unique_ptr<Line> meters_;
    Mode mode_;
    sim::Rfc2217Server server_;
    telnet::Decoder refusing_;
    telnet::Options refuser_{{}, {}};
    std::deque<std::uint8_t> toProgram_;
    bool open_ = false;
    bool closedByFarEnd_ = false;
    std::string lastError_;
};

}  // namespace lumenor::test
