// A request the port does not take (its output full) or does not send (a drain that never ends, as
// a wedged adapter's) ends the operation within the answer's time limit plus the bytes' line time,
// with the port given up as lost; the wait dialog's button ends such a wait at once.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "PortStandIns.h"
#include "app/Session.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Clock = std::chrono::steady_clock;

// Nobody reads the far end of this line.
class DeafLine {
public:
    DeafLine() { ::openpty(&master_, &slave_, name_, nullptr, nullptr); }
    ~DeafLine() {
        ::close(slave_);
        ::close(master_);
    }
    const char* Path() const { return name_; }
    // Stops the line's output, as an adapter that stops taking bytes does: a write finds no room,
    // however long it waits. (Filling the line instead races with the terminal moving bytes on to
    // the far end's buffer, which a busy machine may do only after the filling has given up.)
    void Stop() {
        termios raw{};
        ::tcgetattr(slave_, &raw);
        ::cfmakeraw(&raw);  // as the port sets it, so that opening the port does not start it again
        ::tcsetattr(slave_, TCSANOW, &raw);
        ::tcflow(slave_, TCOOFF);
    }

private:
    int master_ = -1, slave_ = -1;
    char name_[256] = {};
};

class PortWriteBoundTest : public ::testing::Test {
protected:
    ~PortWriteBoundTest() override { MakeDrainsStick(false); }

    // Runs one operation reading the meter's clock; how long it took.
    Clock::duration Run(const std::string& port, int timeoutMs) {
        ProgramFiles files;
        files.LogName = dir.File("lumenor.log");
        session = std::make_unique<Session>(ui, files);
        session->Settings.PortPath = port;
        session->Settings.MaxTimeout = timeoutMs;
        session->Settings.MaxTries = 3;
        const auto start = Clock::now();
        EXPECT_FALSE(session->RunOperation([](OperationContext& o) {
            TCounterDateTime clock{};
            return o.Step("Часы...", [&] { return o.S.Commands.ReadCounterDateTime(o.Target, clock); })
                       ? StepsEnd::Close
                       : StepsEnd::Failed;
        }));
        return Clock::now() - start;
    }

    TempDir dir;
    RecordingUi ui;
    std::unique_ptr<Session> session;
};

TEST_F(PortWriteBoundTest, ARequestThatDoesNotLeaveEndsTheOperationAsALostPort) {
    const struct {
        const char* what;
        bool fullLine, stuckDrain;
    } cases[] = {
        {"the line takes no byte", true, false},
        {"the drain never ends", false, true},
    };
    constexpr int TimeoutMs = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui = RecordingUi{};
        DeafLine line;
        if (c.fullLine) line.Stop();
        MakeDrainsStick(c.stuckDrain);
        const auto took = Run(line.Path(), TimeoutMs);
        MakeDrainsStick(false);

        EXPECT_GE(took, std::chrono::milliseconds(TimeoutMs)) << "given up before the answer's time limit";
        EXPECT_LT(took, std::chrono::seconds(5)) << "the wait was not bounded";
        EXPECT_THAT(ui.Boxes(), ElementsAre("error: Ошибка команды \"Проверить счетчик\""));
        EXPECT_THAT(ui.Tries(), ElementsAre("try: Попытка 1")) << "a port that does not send is not tried again";
        EXPECT_THAT(ui.Notes, ElementsAre(std::string(line.Path()) + ": порт не передает данные"));
        EXPECT_TRUE(session->Link.PortLost());
        EXPECT_FALSE(session->Link.IsOpen());
        EXPECT_EQ(ui.Events.back(), "enable");
    }
}

TEST_F(PortWriteBoundTest, TheWaitDialogsButtonEndsAStuckDrainAtOnce) {
    DeafLine line;
    MakeDrainsStick(true);
    int looks = 0;
    ui.OnProcessEvents = [&looks](RecordingUi& u) {
        if (++looks == 3) u.SetCancelled(true);
    };
    // Far longer than the test may take: only the button ends the wait in time.
    const auto took = Run(line.Path(), 30000);

    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(looks, 3) << "the stuck drain looked at the dialog between slices and stopped at the press";
    EXPECT_THAT(ui.Tries(), ElementsAre("try: Попытка 1"));
    EXPECT_THAT(ui.Notes, IsEmpty()) << "a cancelled wait says nothing of the port";
    EXPECT_FALSE(session->Link.PortLost());
    EXPECT_FALSE(session->Link.IsOpen());
}

}  // namespace
}  // namespace lumenor::test
