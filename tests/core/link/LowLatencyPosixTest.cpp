// A pseudo-terminal refuses the low-latency request that USB adapters get: the port must open and
// work all the same, and closing must not try to give back a mode it never took.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <array>
#include <cstdint>

#include "link/Comm.h"

namespace lumenor {
namespace {

TEST(LowLatency, RefusedByTheDriverTheOpenStillSucceedsAndThePortWorks) {
    int master = -1, slave = -1;
    std::array<char, 128> name{};
    ASSERT_EQ(::openpty(&master, &slave, name.data(), nullptr, nullptr), 0);
    ::close(slave);

    for (int round = 0; round < 2; ++round) {  // the second open sees whatever the first close left
        TCommData port;
        port.Device = name.data();
        port.ComSpeed = 9600;
        ASSERT_TRUE(OpenPort(port)) << port.LastError;
        EXPECT_FALSE(port.LowLatencySet);
        const std::uint8_t out[] = {0xF7, 0x8C};
        const KeepWaiting never = [] { return false; };
        EXPECT_TRUE(WritePort(port, out, 1000, never));
        EXPECT_TRUE(DrainPort(port, 1000, never));
        std::array<std::uint8_t, 4> seen{};
        ASSERT_EQ(::read(master, seen.data(), seen.size()), 2);
        EXPECT_EQ(seen[0], 0xF7);
        ClosePort(port);
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(port.LowLatencySet);
    }
    ::close(master);
}

}  // namespace
}  // namespace lumenor
