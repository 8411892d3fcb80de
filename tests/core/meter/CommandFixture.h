#pragma once
// Meter commands against the simulated meter: open access, then look at what the meter received
// and what it keeps, under the simulator's lock.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "meter/Crc32.h"
#include "support/Bytes.h"
#include "support/SimFixture.h"

namespace lumenor::test {

using WireBytes = Bytes;  // a data field or frame as it travels

// One command sent and the data field it must put on the wire.
struct WireCase {
    const char* name;
    std::function<ExchangeResult()> send;
    std::uint8_t code;
    WireBytes bytes;
};

class CommandFixture : public SimFixture {
protected:
    Meter& Commands() { return session->Commands; }

    // Check and open access with the session's password at the given level; later requests go to
    // the serial number the meter reported.
    void Open(Byte level = 1) {
        Challenge challenge{};
        Cardinal reported = 0;
        ASSERT_TRUE(Commands().CheckCounter(target, level, challenge, reported));
        target = MeterTarget::BySerial(reported);
        Byte granted = 0;
        ASSERT_TRUE(Commands().OpenCounter(target, level, GetAccessCode(challenge, session->Password), granted));
        ASSERT_EQ(granted, level);
    }
    void StartOpen(sim::SimState state = sim::DefaultState(), Byte level = 1) {
        StartSim(std::move(state));
        Open(level);
    }

    // The data field the meter last received with that code.
    WireBytes Sent(std::uint8_t code) {
        std::lock_guard<std::mutex> guard(simulator->MeterLock());
        return simulator->Meter().LastRequest(code);
    }
    // Sends each case in turn and compares what the meter received.
    void ExpectOnTheWire(std::span<const WireCase> cases) {
        for (const WireCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(c.send());
            EXPECT_EQ(Sent(c.code), c.bytes);
        }
    }
    WireBytes Frame(std::uint8_t code) {
        std::lock_guard<std::mutex> guard(simulator->MeterLock());
        return simulator->Meter().LastFrame(code);
    }
    sim::SimState MeterState() {
        std::lock_guard<std::mutex> guard(simulator->MeterLock());
        return simulator->Meter().State();
    }
    // Answer the next request of that code with these data bytes instead.
    void AnswerNext(std::uint8_t code, WireBytes data) {
        std::lock_guard<std::mutex> guard(simulator->MeterLock());
        auto& meter = simulator->Meter();
        meter.AddFault(code, meter.RequestCount(code) + 1, {sim::FaultKind::Reply, 0, std::move(data)});
    }
    // Sends an unanswered request and waits until the meter has taken it off the line, so what
    // it received can be looked at.
    bool SendUnanswered(const std::function<ExchangeResult()>& send) {
        const int before = FramesSeen();
        if (!send()) return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (FramesSeen() == before) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    int FramesSeen() {
        std::lock_guard<std::mutex> guard(simulator->MeterLock());
        return simulator->Meter().FramesSeen();
    }

    MeterTarget target;
};

}  // namespace lumenor::test
