// The dialling line against the simulated modem on a pseudo-terminal, for what the command line
// cannot reach in a test's time: a dial left unanswered past its limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PtyServer.h"
#include "SimModem.h"
#include "link/ModemLine.h"
#include "link/SerialLine.h"

namespace lumenor::test {
namespace {

TEST(ModemLine, ADialUnansweredWithinItsLimitFailsAndIsHungUp) {
    sim::SimModem modem({sim::ModemFault::Silent});
    sim::PtySimulator simulator;
    simulator.UseModem(modem);
    std::string error;
    ASSERT_TRUE(simulator.Start(error)) << error;
    const std::string device = simulator.DevicePath();
    ModemLine line(std::make_unique<SerialLine>(device, 9600), {device, "123", "ATS0=0", 1, 2000, {}});
    std::vector<std::string> notes;
    line.SetNotes([&](std::string_view text) { notes.emplace_back(text); });

    EXPECT_FALSE(line.Open({}));
    EXPECT_EQ(line.Result(), PortResult::Failed);
    EXPECT_EQ(line.LastError(), device + ": модем не ответил на ATD123 за 1 с");
    EXPECT_FALSE(line.IsOpen());
    const std::vector<std::string> expected = {
        "команда модему: AT",     "ответ модема: AT",    "ответ модема: OK",       "команда модему: ATE0",
        "ответ модема: ATE0",     "ответ модема: OK",    "команда модему: ATS0=0", "ответ модема: OK",
        "команда модему: ATD123", "команда модему: +++", "ответ модема: NO CARRIER", "команда модему: ATH",
        "ответ модема: OK",
    };
    EXPECT_EQ(notes, expected);
}

}  // namespace
}  // namespace lumenor::test
