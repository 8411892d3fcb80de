// The passive listener on a pseudo-terminal: it hears every byte value as it was sent, at the
// line's speed, puts nothing on the line and discards nothing from its output, leaves a port that
// another program has open exactly as it was, lowers RTS and no other line, and notices a line
// that went away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include <chrono>
#include <string>
#include <vector>

#include "PortStandIns.h"
#include "link/LineListener.h"
#include "support/Bytes.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

// A modem-line ioctl as words: "lower RTS", "raise DTR RTS", ...
std::string ModemMove(unsigned long request, int lines) {
    std::string text = request == TIOCMBIC ? "lower" : request == TIOCMBIS ? "raise" : "set";
    if (lines & TIOCM_DTR) text += " DTR";
    if (lines & TIOCM_RTS) text += " RTS";
    if (lines & ~(TIOCM_DTR | TIOCM_RTS)) text += " other";
    return text;
}

class LineListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[128] = {};
        ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
        path_ = name;
    }
    void TearDown() override {
        listener_.Close();
        ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    void Open(int speed = 9600) {
        std::string error;
        ASSERT_TRUE(listener_.Open(path_, speed, error)) << error;
    }
    void Send(const Bytes& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads until `count` bytes came or a few seconds passed.
    Bytes Receive(std::size_t count) {
        Bytes got;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (got.size() < count && Clock::now() < deadline) EXPECT_TRUE(listener_.Read(got, 100));
        return got;
    }

    // What the open does to the port, in order: modem-line moves and discards. A pseudo-terminal has
    // no modem lines (TIOCMGET fails there), so the moves are watched as they are asked for.
    std::vector<std::string> Watch(const std::function<void()>& open) {
        std::vector<std::string> events;
        BeforeModemLines = [&](unsigned long request, int lines) { events.push_back(ModemMove(request, lines)); };
        BeforeFlush = [&](int queue) { events.push_back(queue == TCIFLUSH ? "discard input" : "discard output"); };
        open();
        BeforeModemLines = nullptr;
        BeforeFlush = nullptr;
        return events;
    }

    int master_ = -1, slave_ = -1;
    std::string path_;
    LineListener listener_;
};

bool SameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           ::cfgetispeed(&a) == ::cfgetispeed(&b) && ::cfgetospeed(&a) == ::cfgetospeed(&b) &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST_F(LineListenerTest, APortAnotherProgramHasOpenIsRefusedAndLeftAsItWas) {
    // The other program's port: 2400 bit/s in its own (not raw) mode, with a line it has not read.
    termios before{};
    ASSERT_EQ(::tcgetattr(slave_, &before), 0);
    ::cfsetispeed(&before, B2400);
    ::cfsetospeed(&before, B2400);
    ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &before), 0);
    ASSERT_EQ(::tcgetattr(slave_, &before), 0);
    const std::string unread = "F7 50 not read yet\n";
    Send(Bytes(unread.begin(), unread.end()));
    const HoldingProcess other(slave_);
    TempDir dir;
    std::filesystem::create_symlink(path_, dir.File("ttyOther"));  // the same port by another name

    for (const std::string& device : {path_, dir.File("ttyOther")}) {
        SCOPED_TRACE(device);
        std::string error;
        const auto events = Watch([&] { EXPECT_FALSE(listener_.Open(device, 9600, error)); });
        EXPECT_EQ(error, device + ": порт занят другой программой (sleep, pid " + std::to_string(other.Pid()) +
                             "); чтобы слушать её линию, подключите второй адаптер к той же паре проводов");
        EXPECT_FALSE(listener_.IsOpen());
        EXPECT_THAT(events, ::testing::IsEmpty()) << "no modem line moved, nothing discarded";
        termios after{};
        ASSERT_EQ(::tcgetattr(slave_, &after), 0);
        EXPECT_TRUE(SameSettings(after, before)) << "speed and mode as the other program set them";
    }
    pollfd p{slave_, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 1000), 1);
    char got[64] = {};
    const ssize_t n = ::read(slave_, got, sizeof got);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(got, static_cast<std::size_t>(n)), unread) << "the other program's bytes are all there";
}

TEST_F(LineListenerTest, AFreePortOpensWithRtsLoweredFirstAndDtrAsTheOpenLeftIt) {
    const auto events = Watch([&] { Open(); });
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "lower RTS") << "before anything is discarded";
    EXPECT_THAT(events, Each(AnyOf("lower RTS", "discard input")));
    EXPECT_THAT(events, Contains("discard input")) << "what came before the open is dropped";
}

TEST_F(LineListenerTest, EveryByteValueArrivesUnchangedWithTheTimeItWasTaken) {
    Open();
    Bytes all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<std::uint8_t>(b));
    // Twice: no control character (CR, ^C, XON/XOFF, the line-end ones) is taken by the terminal.
    const Bytes sent = Join(all, all);
    const auto before = Clock::now();
    Send(sent);
    EXPECT_EQ(HexOf(Receive(sent.size())), HexOf(sent));
    EXPECT_GE(listener_.TakenAt(), before);
    EXPECT_LE(listener_.TakenAt(), Clock::now());

    // A read with nothing on the line waits its time and brings nothing.
    Bytes none;
    EXPECT_TRUE(listener_.Read(none, 20));
    EXPECT_TRUE(none.empty());
}

TEST_F(LineListenerTest, TheLineRunsAtTheChosenSpeed) {
    const struct {
        int speed;
        speed_t expected;
    } cases[] = {{9600, B9600}, {2400, B2400}, {600, B600}, {115200, B600}, {0, B600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Open(c.speed);
        termios tio{};
        ASSERT_EQ(::tcgetattr(slave_, &tio), 0);
        EXPECT_EQ(::cfgetispeed(&tio), c.expected);
        EXPECT_EQ(::cfgetospeed(&tio), c.expected);
        EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), static_cast<tcflag_t>(CS8));
        listener_.Close();
    }
}

TEST_F(LineListenerTest, NothingIsSentAndTheOutputIsNeverDiscarded) {
    std::vector<int> flushed;
    BeforeFlush = [&](int queue) { flushed.push_back(queue); };
    Open();
    Send(BytesOf("F7 50 00 00 00 00 00 01 83 CB 01 8C 0D 0A"));
    EXPECT_EQ(Receive(14).size(), 14u);
    listener_.Close();
    BeforeFlush = nullptr;

    for (const int queue : flushed) EXPECT_EQ(queue, TCIFLUSH) << "only received bytes may be discarded";
    // Neither a byte of its own nor an echo of what it heard reached the other end.
    pollfd p{master_, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 100), 0);
}

TEST_F(LineListenerTest, ALineThatWentAwayEndsTheReadAtOnce) {
    Open();
    ::close(master_);
    master_ = -1;
    Bytes got;
    const auto start = Clock::now();
    bool alive = true;
    for (int i = 0; i < 3 && alive; ++i) alive = listener_.Read(got, 10'000);
    EXPECT_FALSE(alive);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "not the time asked for";
}

TEST_F(LineListenerTest, APortThatCannotBeHeardIsRefusedWithItsReason) {
    TempDir dir;
    WriteFile(dir.File("plain"), "not a port");
    LineListener other;
    std::string error;
    ASSERT_TRUE(other.Open(path_, 9600, error)) << error;  // holds the pseudo-terminal
    const struct {
        std::string device;
        const char* reason;
    } cases[] = {
        {dir.File("missing"), ": "},
        {dir.File("plain"), ": не последовательный порт"},
        {path_, ": порт занят другой программой; чтобы слушать её линию, подключите второй адаптер"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        error.clear();
        EXPECT_FALSE(listener_.Open(c.device, 9600, error));
        EXPECT_THAT(error, HasSubstr(c.device + c.reason));
        EXPECT_GT(error.size(), c.device.size() + 2) << "a reason follows";
        EXPECT_FALSE(listener_.IsOpen());
        Bytes got;
        EXPECT_FALSE(listener_.Read(got, 10)) << "nothing to hear";
    }
}

}  // namespace
}  // namespace lumenor::test
