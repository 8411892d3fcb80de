// Simulated meters in memory behind the link: paced as on the pseudo-terminal, with faults and
// several meters sharing the line, and no pseudo-terminal anywhere.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "MemoryLine.h"
#include "app/Session.h"
#include "link/CommandTable.h"
#include "link/FrameCodec.h"
#include "link/MeterLink.h"
#include "meter/Meter.h"
#include "support/RecordingUi.h"

namespace lumenor {
namespace {

constexpr std::uint8_t CheckCode = Cmd::CheckCounter;

struct MemoryCase {
    const char* Name;
    sim::LinePace Pace;
    int Meters;
    std::optional<sim::FaultKind> Fault;  // on the first meter's check
    int Addressed;                        // the meter the check goes to by serial number; -1 for address 0
    ExchangeOutcome Outcome;
    std::uint64_t Answers;  // answers the line carried (a collision is one)
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.Name; }

class MemoryLine : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryLine, CheckEndsAsOnTheWires) {
    const MemoryCase& c = GetParam();
    sim::MemorySimulator simulator(sim::LineOfMeters(sim::DefaultState(), c.Meters), c.Pace);
    if (c.Fault) simulator.Meter().AddFault(CheckCode, 0, sim::Fault{*c.Fault});
    LineSettings settings;
    settings.MaxTimeout = 1000;
    test::RecordingUi ui;
    MeterLink link(settings, ui, "/dev/null");
    link.UseLine(simulator.MakeLine());
    Meter meter(link);
    ASSERT_TRUE(link.Start());

    const MeterTarget target =
        c.Addressed < 0 ? MeterTarget{} : MeterTarget::BySerial(simulator.Meter(c.Addressed).State().SerialNumber);
    Challenge challenge{};
    Cardinal serial = 0;
    const ExchangeResult result = meter.CheckCounter(target, 1, challenge, serial);
    const auto ended = std::chrono::steady_clock::now();
    link.Stop();

    EXPECT_EQ(result.Outcome, c.Outcome);
    const sim::LineCounts counts = simulator.Counts();
    EXPECT_EQ(counts.Answers, c.Answers);
    if (c.Outcome == ExchangeOutcome::Done) {
        EXPECT_EQ(serial, simulator.Meter(std::max(c.Addressed, 0)).State().SerialNumber);
        // The answer was not taken before its last byte had left the meters, and that byte left no
        // sooner than both frames' time on the wires (and the think time) after the request was
        // sent; the request's first byte was counted a moment after it was sent.
        EXPECT_GE(ended, counts.LastOut);
        EXPECT_GE(std::chrono::duration<double>(counts.LastOut - counts.FirstIn).count(),
                  sim::WireSeconds(counts, c.Pace) - 0.001);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryLine,
    ::testing::Values(MemoryCase{"AtOnce", {}, 1, std::nullopt, -1, ExchangeOutcome::Done, 1},
                      MemoryCase{"AtLineSpeed", {2400, 30}, 1, std::nullopt, -1, ExchangeOutcome::Done, 1},
                      MemoryCase{"ThinkTimeAlone", {0, 150}, 1, std::nullopt, -1, ExchangeOutcome::Done, 1},
                      MemoryCase{"SplitAnswer", {2400, 0}, 1, sim::FaultKind::Split, -1, ExchangeOutcome::Done, 1},
                      MemoryCase{"Silent", {}, 1, sim::FaultKind::Silent, -1, ExchangeOutcome::NoAnswer, 0},
                      MemoryCase{"Vanish", {9600, 0}, 1, sim::FaultKind::Vanish, -1, ExchangeOutcome::PortLost, 1},
                      MemoryCase{"SharedLineCollides", {9600, 0}, 3, std::nullopt, -1, ExchangeOutcome::NoAnswer, 1},
                      MemoryCase{"SharedLineBySerial", {9600, 0}, 3, std::nullopt, 1, ExchangeOutcome::Done, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

// A line that vanished stays away for the next operation, and says so as a port would.
TEST(MemoryLineGone, NextOperationCannotOpenIt) {
    sim::MemorySimulator simulator;
    simulator.Meter().AddFault(CheckCode, 0, sim::Fault{sim::FaultKind::Vanish});
    LineSettings settings;
    test::RecordingUi ui;
    MeterLink link(settings, ui, "/dev/null");
    link.UseLine(simulator.MakeLine());
    Meter meter(link);
    ASSERT_TRUE(link.Start());
    Challenge challenge{};
    Cardinal serial = 0;
    EXPECT_EQ(meter.CheckCounter(MeterTarget{}, 1, challenge, serial).Outcome, ExchangeOutcome::PortLost);
    EXPECT_TRUE(link.PortLost());
    link.Stop();
    EXPECT_FALSE(ReportStart(ui, link.Start()));
    EXPECT_EQ(ui.Boxes().size(), 1u);
}

// An answer still on its way when the operation closes the line arrives on the next one, as on the
// wires; the close drops only what had arrived.
TEST(MemoryLineBetweenOperations, BytesOnTheirWayOutliveTheClose) {
    sim::MemorySimulator simulator(sim::DefaultState(), {2400, 0});
    auto line = simulator.MakeLine();
    ASSERT_TRUE(line->Open({}));
    std::vector<std::uint8_t> request;
    CheckOutBuffer(BuildPlainFrame(KindSerial, 0, CheckCode, std::vector<std::uint8_t>{1}), 1, request);
    ASSERT_TRUE(line->Send(request, 100, {}));
    line->Close();
    ASSERT_TRUE(line->Open({}));
    std::vector<std::uint8_t> heard;
    while (heard.size() < simulator.Counts().BytesOut && !line->Lost()) {
        line->WaitForInput(20, 0);
        ASSERT_TRUE(line->Take(heard, 1024));
    }
    EXPECT_EQ(heard.size(), simulator.Counts().BytesOut);
    EXPECT_EQ(simulator.Meter().RequestCount(CheckCode), 1);
}

}  // namespace
}  // namespace lumenor
