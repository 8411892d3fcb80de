// Writes that no answer confirms must still reach the line whole, however soon the port is
// purged or closed after them: the end of the clock calibration mode and the group broadcasts.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pages/GroupPage.h"
#include "pages/TechnoPage.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

class UnansweredWritesTest : public SimFixture {
protected:
    // Waits until the meter has seen what it should, or a generous deadline has passed.
    template <typename F>
    auto SettledValue(F read, decltype(read()) expected) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        auto value = read();
        while (value != expected && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            value = read();
        }
        return value;
    }
    int CalibrationEnds() {
        std::lock_guard<std::mutex> guard(simulator->MeterLock());
        return simulator->Meter().CalibrationEndsSeen();
    }
    int FramesSeen() {
        std::lock_guard<std::mutex> guard(simulator->MeterLock());
        return simulator->Meter().FramesSeen();
    }
};

// The meter reads the line only after the port has been closed: nothing written may be lost.
TEST_F(UnansweredWritesTest, BytesStillInFlightSurviveTheClose) {
    StartSim(sim::DefaultState(), false);
    TextField address("258"), password("11111111"), newAddress("1000");
    simulator->PauseReading(true);
    ASSERT_TRUE(ClockCalibrationOff(*session));
    ASSERT_TRUE(WriteGroupAddressOp({address, password}, *session, newAddress));
    simulator->PauseReading(false);
    EXPECT_EQ(SettledValue([&] { return CalibrationEnds(); }, 1), 1);
    EXPECT_EQ(SettledValue([&] { return FramesSeen(); }, 1), 1);
    std::lock_guard<std::mutex> guard(simulator->MeterLock());
    EXPECT_EQ(simulator->Meter().State().GroupAddress, 1000);
}

TEST_F(UnansweredWritesTest, ClockCalibrationOffReachesTheMeterEveryTime) {
    StartSim(sim::DefaultState(), false);
    for (int run = 1; run <= 20; ++run) {
        ASSERT_TRUE(ClockCalibrationOff(*session));
        ASSERT_EQ(SettledValue([&] { return CalibrationEnds(); }, run), run) << "run " << run;
    }
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(UnansweredWritesTest, WriteAllPutsEveryFrameOnTheLineEveryTime) {
    StartSim(sim::DefaultState(), false);
    TextField address("258"), password("11111111"), fresh2("22222222"), newAddress("258");
    // Three broadcasts, then check, open, the group check and close on one meter.
    constexpr int FramesPerRun = 7;
    for (int run = 1; run <= 20; ++run) {
        ASSERT_TRUE(WriteGroupAll({address, password}, *session, password, password, fresh2, fresh2, newAddress))
            << "run " << run;
        ASSERT_EQ(SettledValue([&] { return FramesSeen(); }, run * FramesPerRun), run * FramesPerRun) << "run " << run;
    }
    EXPECT_TRUE(ui.Boxes().empty());
}

}  // namespace
}  // namespace lumenor::test
