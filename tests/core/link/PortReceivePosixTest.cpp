// The serial layer takes a burst of received bytes off the port in one read and hands them out one
// at a time; bytes it holds must behave as if still in the port: a purge drops them, and a wait
// does not sleep while any is in hand.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>

#include "link/Comm.h"

namespace lumenor {
namespace {

class PortReceive : public ::testing::Test {
protected:
    void SetUp() override {
        std::array<char, 128> name{};
        ASSERT_EQ(::openpty(&master_, &slave_, name.data(), nullptr, nullptr), 0);
        port_.Device = name.data();
        ASSERT_TRUE(OpenPort(port_)) << port_.LastError;
    }
    void TearDown() override {
        ClosePort(port_);
        ::close(slave_);
        ::close(master_);
    }
    void Send(std::initializer_list<std::uint8_t> bytes) {
        const std::vector<std::uint8_t> v(bytes);
        ASSERT_EQ(::write(master_, v.data(), v.size()), static_cast<ssize_t>(v.size()));
        WaitForInput(port_, 1000);
    }
    std::size_t Waiting() {
        std::size_t n = 0;
        EXPECT_TRUE(BytesWaiting(port_, n));
        return n;
    }

    int master_ = -1, slave_ = -1;
    TCommData port_;
};

TEST_F(PortReceive, BytesComeOutOneAtATimeInOrderThenNoneIsWaiting) {
    Send({0x01, 0x02, 0x03});
    EXPECT_EQ(Waiting(), 3u);
    for (std::uint8_t expected : {0x01, 0x02, 0x03}) {
        std::uint8_t b = 0;
        ASSERT_TRUE(ReadPortByte(port_, b));
        EXPECT_EQ(b, expected);
    }
    EXPECT_EQ(Waiting(), 0u);
    std::uint8_t b = 0;
    EXPECT_FALSE(ReadPortByte(port_, b));
}

TEST_F(PortReceive, PurgeDropsBytesAlreadyTakenOffThePort) {
    Send({0x01, 0x02, 0x03});
    std::uint8_t b = 0;
    ASSERT_TRUE(ReadPortByte(port_, b));
    PurgePort(port_);
    EXPECT_EQ(Waiting(), 0u);
    Send({0x09});
    ASSERT_TRUE(ReadPortByte(port_, b));
    EXPECT_EQ(b, 0x09);  // not a stale 0x02
}

TEST_F(PortReceive, WaitReturnsAtOnceWhileABurstIsInHand) {
    Send({0x01, 0x02});
    std::uint8_t b = 0;
    ASSERT_TRUE(ReadPortByte(port_, b));
    const auto start = std::chrono::steady_clock::now();
    WaitForInput(port_, 60'000, 30'000'000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));  // not the minute asked for
    ASSERT_TRUE(ReadPortByte(port_, b));
    EXPECT_EQ(b, 0x02);
}

}  // namespace
}  // namespace lumenor
