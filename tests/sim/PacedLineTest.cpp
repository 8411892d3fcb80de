// A paced simulated meter, reached through the real serial layer: its answer cannot come sooner
// than the bytes of request and answer take on a line of that speed plus its think time, and it
// counts the bytes that crossed the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "PtyServer.h"
#include "app/PersonWait.h"
#include "link/Line.h"
#include "link/MeterLink.h"
#include "meter/Meter.h"
#include "support/RecordingUi.h"

namespace lumenor {
namespace {

// A line speed with a think time, and a think time alone (no line speed: the bytes pass at once,
// but the answer still waits).
class PacedLine : public ::testing::TestWithParam<sim::LinePace> {};

TEST_P(PacedLine, AnswerTakesAtLeastItsWireTimeAndTheBytesAreCounted) {
    const sim::LinePace pace = GetParam();
    sim::PtySimulator simulator(sim::DefaultState(), pace);
    std::string error;
    ASSERT_TRUE(simulator.Start(error)) << error;
    LineSettings settings;
    settings.PortPath = simulator.DevicePath();
    settings.MaxTimeout = 3000;
    test::RecordingUi ui;
    MeterLink link(settings, ui, "/dev/null");
    Meter meter(link);
    ASSERT_TRUE(link.Start());

    const auto start = std::chrono::steady_clock::now();
    Cardinal address = 0;
    Challenge challenge{};
    ASSERT_TRUE(meter.CheckCounter(MeterTarget{}, 1, challenge, address));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    link.Stop();

    const sim::LineCounts counts = simulator.Counts();
    EXPECT_GE(counts.BytesIn, 12u);   // an unescaped check request is 12 bytes
    EXPECT_GE(counts.BytesOut, 19u);  // its answer at least 19
    EXPECT_EQ(counts.Answers, 1u);
    EXPECT_GE(seconds, pace.DelayMs / 1000.0);
    EXPECT_GE(seconds, sim::WireSeconds(counts, pace) * 0.99);  // a lower bound only: no upper one
}

INSTANTIATE_TEST_SUITE_P(Paces, PacedLine, ::testing::Values(sim::LinePace{2400, 30}, sim::LinePace{0, 150}));

std::vector<int>* quietSleeps = nullptr;  // every quiet time the receive loop asked the port for

// A repaint of the wait dialog between taking a byte off the port and sleeping is time the rest of
// the answer was already on its way: the sleep is that much shorter, and never runs past the answer.
TEST(QuietSleep, TimeSinceTheLastByteCountsAgainstIt) {
    constexpr int Baud = 2400;
    constexpr auto Repaint = std::chrono::milliseconds(25);
    sim::PtySimulator simulator(sim::DefaultState(), sim::LinePace{Baud, 0});
    std::string error;
    ASSERT_TRUE(simulator.Start(error)) << error;
    LineSettings settings;
    settings.PortPath = simulator.DevicePath();
    settings.ComSpeed = Baud;
    settings.MaxTimeout = 5000;
    test::RecordingUi ui;
    ui.StartWaitDialog("Проверить счетчик...");
    ui.OnProcessEvents = [&](test::RecordingUi&) { std::this_thread::sleep_for(Repaint); };
    MeterLink link(settings, ui, "/dev/null");
    PersonWait person(ui);
    link.SetWait(person);
    std::vector<int> sleeps;
    quietSleeps = &sleeps;
    link.SetWaitForBytes([](Line& line, int timeoutMs, int quietMicros) {
        quietSleeps->push_back(quietMicros);
        line.WaitForInput(timeoutMs, quietMicros);
    });
    Meter meter(link);
    ASSERT_TRUE(link.Start());
    Cardinal address = 0;
    Challenge challenge{};
    EXPECT_TRUE(meter.CheckCounter(MeterTarget{}, 1, challenge, address));
    link.Stop();
    quietSleeps = nullptr;

    // The longest quiet time is that of a fresh frame: ten bytes, less the two in hand.
    constexpr int Longest = 8 * 10 * 1'000'000 / Baud;
    const int most = Longest - static_cast<int>(std::chrono::microseconds(Repaint).count());
    ASSERT_FALSE(sleeps.empty());
    EXPECT_LE(*std::max_element(sleeps.begin(), sleeps.end()), most);
}

}  // namespace
}  // namespace lumenor
