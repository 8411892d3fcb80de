// A channel's latency lengthens every answer's time limit: an answer that comes after the meter's
// limit but within the latency on top of it is the answer.
#include <gtest/gtest.h>

#include <deque>

#include "link/FrameCodec.h"
#include "link/Line.h"
#include "link/MeterLink.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

constexpr int LimitMs = 50;

// Time passes only while the link waits on the line.
struct SteppedClockUi final : RecordingUi {
    std::uint32_t TickCount() const override { return now; }
    std::uint32_t now = 0;
};

// A gateway whose answer reaches the program only after the meter's limit has passed.
struct SlowGateway final : Line {
    SlowGateway(SteppedClockUi& ui, int latencyMs) : ui_(ui), latencyMs_(latencyMs) {}
    bool Open(const LineWait&) override { return open_ = true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    void Discard() override {}
    std::optional<TimePoint> Send(std::span<const std::uint8_t> request, int, const LineWait&) override {
        CheckOutBuffer(BuildPlainFrame(KindAnswer, 0, request[CommandPos], {}), 0, answer_);
        sentAt_ = ui_.now;
        return std::chrono::steady_clock::now();
    }
    bool Take(std::vector<std::uint8_t>& into, std::size_t most) override {
        if (ui_.now - sentAt_ <= LimitMs + 10) return true;
        const auto n = static_cast<std::ptrdiff_t>(std::min(most, answer_.size()));
        into.insert(into.end(), answer_.begin(), answer_.begin() + n);
        answer_.erase(answer_.begin(), answer_.begin() + n);
        return true;
    }
    void WaitForInput(int timeoutMs, int) override { ui_.now += static_cast<std::uint32_t>(timeoutMs); }
    bool Lost() const override { return false; }
    std::string LostReason() const override { return {}; }
    PortResult Result() const override { return PortResult::Ok; }
    const std::string& LastError() const override { return none_; }
    LineTiming Timing() const override { return {9600, latencyMs_}; }

private:
    SteppedClockUi& ui_;
    int latencyMs_;
    bool open_ = false;
    std::uint32_t sentAt_ = 0;
    std::vector<std::uint8_t> answer_;
    std::string none_;
};

TEST(ChannelLatency, IsAddedToTheAnswersTimeLimit) {
    for (const auto& [latency, outcome] : {std::pair{0, ExchangeOutcome::NoAnswer}, std::pair{500, ExchangeOutcome::Done}}) {
        TempDir dir;
        LineSettings settings;
        SteppedClockUi ui;
        MeterLink link(settings, ui, dir.File("lumenor.log"));
        link.UseLine(std::make_unique<SlowGateway>(ui, latency));
        ASSERT_TRUE(link.Start());
        Answer answer;
        EXPECT_EQ(link.Exchange(ExchangeRequest{0x28, {}, MeterTarget{}, LimitMs}, answer).Outcome, outcome)
            << "latency " << latency;
    }
}

}  // namespace
}  // namespace lumenor::test
