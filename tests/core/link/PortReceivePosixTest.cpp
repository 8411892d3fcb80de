// The serial line hands out what has arrived as asked, in order; bytes not yet taken must behave as
// if still in the port: a discard drops them, and a wait does not sleep while any is waiting.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "link/SerialLine.h"

namespace lumenor {
namespace {

class PortReceive : public ::testing::Test {
protected:
    void SetUp() override {
        std::array<char, 128> name{};
        ASSERT_EQ(::openpty(&master_, &slave_, name.data(), nullptr, nullptr), 0);
        port_ = std::make_unique<SerialLine>(name.data(), 9600);
        ASSERT_TRUE(port_->Open({})) << port_->LastError();
    }
    void TearDown() override {
        port_.reset();
        ::close(slave_);
        ::close(master_);
    }
    void Send(std::initializer_list<std::uint8_t> bytes) {
        const std::vector<std::uint8_t> v(bytes);
        ASSERT_EQ(::write(master_, v.data(), v.size()), static_cast<ssize_t>(v.size()));
        port_->WaitForInput(1000, 0);
    }
    // One byte taken off the line, as the link takes them.
    bool ReadByte(std::uint8_t& b) {
        std::vector<std::uint8_t> got;
        if (!port_->Take(got, 1) || got.empty()) return false;
        b = got[0];
        return true;
    }
    // How many were waiting; they are taken.
    std::size_t Waiting() {
        std::vector<std::uint8_t> got;
        EXPECT_TRUE(port_->Take(got, 64));
        return got.size();
    }

    int master_ = -1, slave_ = -1;
    std::unique_ptr<SerialLine> port_;
};

TEST_F(PortReceive, BytesComeOutAsAskedInOrderThenNoneIsWaiting) {
    Send({0x01, 0x02, 0x03});
    std::uint8_t b = 0;
    ASSERT_TRUE(ReadByte(b));
    EXPECT_EQ(b, 0x01);
    std::vector<std::uint8_t> rest;
    ASSERT_TRUE(port_->Take(rest, 64));
    EXPECT_EQ(rest, (std::vector<std::uint8_t>{0x02, 0x03}));
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_FALSE(ReadByte(b));
}

TEST_F(PortReceive, PurgeDropsBytesAlreadyTakenOffThePort) {
    Send({0x01, 0x02, 0x03});
    std::uint8_t b = 0;
    ASSERT_TRUE(ReadByte(b));
    port_->Discard();
    EXPECT_EQ(Waiting(), 0u);
    Send({0x09});
    ASSERT_TRUE(ReadByte(b));
    EXPECT_EQ(b, 0x09);  // not a stale 0x02
}

TEST_F(PortReceive, WaitReturnsAtOnceWhileABurstIsInHand) {
    Send({0x01, 0x02});
    std::uint8_t b = 0;
    ASSERT_TRUE(ReadByte(b));
    const auto start = std::chrono::steady_clock::now();
    port_->WaitForInput(60'000, 30'000'000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));  // not the minute asked for
    ASSERT_TRUE(ReadByte(b));
    EXPECT_EQ(b, 0x02);
}

}  // namespace
}  // namespace lumenor
