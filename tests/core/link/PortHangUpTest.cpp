// A port that goes away in the middle of an operation (a USB adapter pulled; here the far side of a
// pseudo-terminal is closed): the exchange notices at once, the operation ends with the command's
// box and no further tries, and the next operation meets the error of opening the port.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SimMeter.h"
#include "app/Session.h"
#include "link/FrameCodec.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The far end of a line: a simulated meter answers the first `answered` requests, and the line is
// closed when the next one arrives.
class VanishingLine {
public:
    explicit VanishingLine(int answered) : answered_(answered) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0 &&
            ::ptsname_r(master_, name, sizeof name) == 0)
            path_ = name;
        thread_ = std::thread([this] { Serve(); });
    }
    ~VanishingLine() {
        stop_ = true;
        thread_.join();
        if (master_ >= 0) ::close(master_);
    }
    const std::string& Path() const { return path_; }
    bool Closed() const { return closed_; }

private:
    void Serve() {
        static constexpr std::uint8_t Kinds[] = {KindSerial, KindSystem, KindGroup};
        std::vector<std::uint8_t> pending;
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            // Until the program opens its side the master reports a hang-up of its own.
            if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            std::uint8_t byte = 0;
            if (::read(master_, &byte, 1) != 1) continue;
            pending.push_back(byte);
            if (byte != EndByte) continue;
            std::vector<std::uint8_t> decoded(pending.size());
            std::size_t dataLength = 0, length = 0;
            if (StateOf(DecodeFrame(pending, Kinds, dataLength, decoded, length)) != Complete) continue;
            if (served_++ == answered_) {
                ::close(master_);
                master_ = -1;
                closed_ = true;
                return;
            }
            decoded.resize(length);
            for (const auto& write : meter_.Handle(decoded, dataLength, pending))
                if (::write(master_, write.data(), write.size()) < 0) return;
            pending.clear();
        }
    }

    const int answered_;
    int served_ = 0;
    int master_ = -1;
    std::string path_;
    sim::SimMeter meter_;
    std::atomic<bool> stop_{false}, closed_{false};
    std::thread thread_;
};

class PortHangUpTest : public ::testing::Test {
protected:
    void Connect(const std::string& port) {
        ProgramFiles files;
        files.LogName = dir.File("lumenor.log");
        session = std::make_unique<Session>(ui, files);
        session->Settings.PortPath = port;
        // Far longer than any test may take: only noticing the hang-up ends a wait in time.
        session->Settings.MaxTimeout = 30000;
        session->Settings.MaxTries = 3;
    }

    TempDir dir;
    RecordingUi ui;
    std::unique_ptr<Session> session;
};

TEST_F(PortHangUpTest, OperationEndsAtOnceWithTheBoxOfTheCommandThatLostThePort) {
    const struct {
        int answered;
        const char* box;
        std::vector<std::string> tries;  // one per step reached
    } cases[] = {
        {0, "error: Ошибка команды \"Проверить счетчик\"", {"try: Попытка 1"}},
        {2, "error: Ошибка команды \"Считать показания часов/календаря\"",
         {"try: Попытка 1", "try: Попытка 1", "try: Попытка 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answered);
        ui = RecordingUi{};
        VanishingLine line(c.answered);
        Connect(line.Path());
        bool secondStep = false;
        const bool ok = !!session->RunOperation([&](OperationContext& o) {
            TCounterDateTime clock{};
            if (!o.Step("Часы...", [&] { return o.S.Commands.ReadCounterDateTime(o.Target, clock); }))
                return StepsEnd::Failed;
            secondStep = true;
            return StepsEnd::Close;
        });
        EXPECT_FALSE(ok);
        EXPECT_TRUE(line.Closed());
        EXPECT_FALSE(secondStep);
        EXPECT_THAT(ui.Boxes(), ElementsAre(c.box)) << "told even on a silent try";
        EXPECT_EQ(ui.Tries(), c.tries) << "a vanished port is not tried again";
        ASSERT_EQ(ui.Notes.size(), 1u);
        EXPECT_EQ(ui.Notes[0], line.Path() + ": порт отключен");
        EXPECT_EQ(ui.Events.back(), "enable");
        EXPECT_FALSE(session->Link.IsOpen());
        EXPECT_FALSE(session->Settings.Starting);
        EXPECT_FALSE(ui.WaitVisible());

        // The next operation finds no port to open.
        ui = RecordingUi{};
        Cardinal serial = 0;
        EXPECT_FALSE(session->CheckOnly(serial));
        EXPECT_THAT(ui.Boxes(), ElementsAre("error: Ошибка инициализации порта " + line.Path()));
    }
}

TEST_F(PortHangUpTest, CommandsAfterTheLossFailWithoutSendingOrAnotherBox) {
    VanishingLine line(0);
    Connect(line.Path());
    ASSERT_TRUE(session->Link.Start());
    Cardinal address = 0;
    Challenge challenge{};
    EXPECT_FALSE(session->Commands.CheckCounter(MeterTarget{}, 1, challenge, address));
    ASSERT_TRUE(session->Link.PortLost());
    ui = RecordingUi{};
    const auto logBefore = ReadFile(dir.File("lumenor.log"));

    EXPECT_FALSE(session->Commands.CheckCounter(MeterTarget{}, 1, challenge, address));
    EXPECT_THAT(ui.Boxes(), IsEmpty());
    EXPECT_EQ(ReadFile(dir.File("lumenor.log")), logBefore + "\r\n") << "nothing sent, only the empty line";
    session->Link.Stop();
}

}  // namespace
}  // namespace lumenor::test
