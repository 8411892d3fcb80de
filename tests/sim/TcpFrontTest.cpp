// The simulator's TCP front as a modem that calls the program: it calls again until answered,
// says who it is first, and again whenever the line has been quiet for its heartbeat's time.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "SimLine.h"
#include "TcpFront.h"
#include "link/Socket.h"

namespace lumenor::test {
namespace {

TEST(TcpFront, ACallingModemSaysWhoItIsAndKeepsTheLineAliveWithHeartbeats) {
    SocketError error;
    // Listening only after the modem has begun calling: its first calls find nobody.
    const std::uint16_t port = Socket::Listen("127.0.0.1", 0, error).LocalPort();
    sim::SimLine line(std::vector<sim::SimState>{sim::DefaultState()});
    sim::TcpFront modem(line, {});
    std::atomic<bool> stop{false};
    std::thread calling([&] { modem.CallProgram("127.0.0.1", port, {"MODEM 9", 1}, stop); });
    const Socket listener = Socket::Listen("127.0.0.1", port, error);
    ASSERT_TRUE(listener.IsOpen());
    std::string peer;
    Socket call = listener.Accept(10'000, LineWait{}, peer, error);
    ASSERT_TRUE(call.IsOpen());
    std::string heard;
    std::uint8_t buffer[64];
    // The identification, then the same line once a quiet second has passed.
    while (heard.size() < 2 * std::string("MODEM 9\r\n").size()) {
        std::size_t got = 0;
        call.WaitReadable(100);
        if (call.Read(buffer, sizeof buffer, got, error) == SocketRead::Ended) break;
        heard.append(buffer, buffer + got);
    }
    stop = true;
    calling.join();
    EXPECT_EQ(heard, "MODEM 9\r\nMODEM 9\r\n");
}

}  // namespace
}  // namespace lumenor::test
