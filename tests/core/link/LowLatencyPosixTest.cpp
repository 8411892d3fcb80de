// A pseudo-terminal refuses the low-latency request that USB adapters get: the port must open and
// work all the same, and closing must not try to give back a mode it never took.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <array>
#include <cstdint>

#include "link/SerialLine.h"

namespace lumenor {
namespace {

TEST(LowLatency, RefusedByTheDriverTheOpenStillSucceedsAndThePortWorks) {
    int master = -1, slave = -1;
    std::array<char, 128> name{};
    ASSERT_EQ(::openpty(&master, &slave, name.data(), nullptr, nullptr), 0);
    ::close(slave);

    for (int round = 0; round < 2; ++round) {  // the second open sees whatever the first close left
        SerialLine port(name.data(), 9600);
        ASSERT_TRUE(port.Open({})) << port.LastError();
        EXPECT_FALSE(port.HoldsLowLatency());
        const std::uint8_t out[] = {0xF7, 0x8C};
        const LineWait never{[] { return false; }, [] { return false; }};
        EXPECT_TRUE(port.Send(out, 1000, never));
        std::array<std::uint8_t, 4> seen{};
        ASSERT_EQ(::read(master, seen.data(), seen.size()), 2);
        EXPECT_EQ(seen[0], 0xF7);
        port.Close();
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(port.HoldsLowLatency());
    }
    ::close(master);
}

}  // namespace
}  // namespace lumenor
