// A request is on the line before anything else happens: the port drains after the last byte,
// and only then does the answer's time limit start. A pseudo-terminal has no transmit time, so the
// order is observed through the stand-ins for tcdrain and tcflush.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "PortStandIns.h"
#include "link/MeterLink.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string>* trace = nullptr;  // events of the running test, in order
int masterFd = -1;                          // the far end of the line

// The bytes written so far reach the far end (a pseudo-terminal passes them on a moment later).
int TakeWritten() {
    int taken = 0;
    pollfd p{masterFd, POLLIN, 0};
    unsigned char buffer[64];
    while (::poll(&p, 1, taken == 0 ? 1000 : 50) > 0) {
        const ssize_t n = ::read(masterFd, buffer, sizeof buffer);
        if (n <= 0) break;
        taken += static_cast<int>(n);
    }
    return taken;
}

}  // namespace

namespace lumenor::test {
namespace {

class ClockUi : public RecordingUi {
public:
    std::uint32_t TickCount() const override {
        if (trace) trace->push_back("clock");
        return RecordingUi::TickCount();
    }
};

TEST(DrainOrder, WriteThenDrainThenTheAnswersClock) {
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&masterFd, &slave, name, nullptr, nullptr), 0);
    TempDir dir;
    ClockUi ui;
    LineSettings line;
    line.PortPath = name;
    line.MaxTimeout = 20;
    MeterLink link(line, ui, dir.File("lumenor.log"));
    std::vector<std::string> events;
    trace = &events;
    // How many bytes were written before each drain; which queue each discard empties: never the
    // output, whose bytes may still be on their way to the meter.
    BeforeDrain = [] { trace->push_back("drain after " + std::to_string(TakeWritten()) + " bytes"); };
    BeforeFlush = [](int queue) { trace->push_back(queue == TCIFLUSH ? "discard input" : "discard output"); };
    ASSERT_TRUE(link.Start());
    const std::uint8_t data[] = {0x01};
    Answer answer;
    ExchangeRequest request{0x00, data, MeterTarget{}, 20};
    EXPECT_FALSE(link.Exchange(request, answer));  // nobody answers
    const std::uint8_t raw[] = {0x55, 0x55, 0x55, 0x55, 0x55};
    EXPECT_TRUE(link.SendRaw(raw));

    link.Stop();
    trace = nullptr;
    BeforeDrain = nullptr;
    BeforeFlush = nullptr;

    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(events[0], "discard input") << "opening the port keeps what a previous operation still sends";
    EXPECT_EQ(events[1], "discard input");
    EXPECT_EQ(events[2], "drain after 12 bytes") << "every byte of the request was written before the drain";
    EXPECT_EQ(events[3], "clock") << "the time limit starts after the drain";
    const std::vector<std::string> tail(events.end() - 3, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"discard input", "drain after 5 bytes", "discard input"}))
        << "the raw bytes are drained too, and the close discards received bytes only";
    ::close(slave);
    ::close(masterFd);
}

}  // namespace
}  // namespace lumenor::test
