// The retry loop around one command and the check-only operation, against the simulated meter.
#include <gmock/gmock.h>

#include <algorithm>
#include <gtest/gtest.h>

#include "base/ExchangeLog.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

using sim::FaultKind;
using ::testing::ElementsAre;

// The box expected when the check command goes unanswered through its last try. An error code sent
// by the meter brings a different text, as DeviceErrorStopsTheTries shows.
constexpr char CheckBox[] = "error: Ошибка команды \"Проверить счетчик\"";

class RetryLoopTest : public SimFixture {
protected:
    bool CheckWithRetries() {
        ui.StartWaitDialog("Проверить счетчик...");
        Cardinal address = 0;
        Challenge challenge{};
        return static_cast<bool>(
            session->RetryLoop([&] { return session->Commands.CheckCounter(MeterTarget{}, 1, challenge, address); }));
    }
};

TEST_F(RetryLoopTest, OnlyTheLastOfSeveralTriesReports) {
    // A count of 0 silences request 0x00 for good, while a count of 1, as in the next test,
    // silences one request and answers the one after it.
    Fault(0x00, 0, FaultKind::Silent);
    StartSim();
    session->Settings.MaxTries = 3;
    // A silent try lasts until its timeout, so 50 keeps the three tries quick.
    session->Settings.MaxTimeout = 50;
    EXPECT_FALSE(CheckWithRetries());
    // The exact list shows that tries 1 and 2 fail without a box; the box follows the third.
    EXPECT_THAT(ui.Events, ElementsAre("wait: Проверить счетчик...", "try: Попытка 1", "try: Попытка 2",
                                       "try: Попытка 3", CheckBox));
    EXPECT_EQ(simulator->Meter().RequestCount(0x00), 3);
}

TEST_F(RetryLoopTest, SucceedsOnALaterTryWithoutABox) {
    Fault(0x00, 1, FaultKind::Silent);
    StartSim();
    EXPECT_TRUE(CheckWithRetries());
    EXPECT_TRUE(ui.Boxes().empty());
    // One unanswered request plus the answered one.
    EXPECT_EQ(simulator->Meter().RequestCount(0x00), 2);
}

TEST_F(RetryLoopTest, DeviceErrorStopsTheTries) {
    // Here the meter does answer, with an error code. Repeating would not help, so the loop ends
    // after one request and the box carries the text for that code.
    Fault(0x00, 0, FaultKind::ErrorCode, 0x0400);
    StartSim();
    EXPECT_FALSE(CheckWithRetries());
    EXPECT_EQ(simulator->Meter().RequestCount(0x00), 1);
    EXPECT_THAT(ui.Boxes(), ElementsAre("error: Запрошенная информация отсутствует"));
}

TEST_F(RetryLoopTest, ASingleTryReportsWithTheCommandBox) {
    Fault(0x00, 0, FaultKind::Silent);
    StartSim();
    // With one try, the first is also the last, so it must report.
    session->Settings.MaxTries = 1;
    session->Settings.MaxTimeout = 50;
    EXPECT_FALSE(CheckWithRetries());
    EXPECT_THAT(ui.Boxes(), ElementsAre(CheckBox));
}

TEST_F(RetryLoopTest, ButtonDuringThePauseLetsTheNextTrySendThenStops) {
    Fault(0x00, 0, FaultKind::Silent);
    StartSim();
    session->Settings.MaxTimeout = 50;
    // The exchange sets the progress after every pass; two event passes in a row without one mean
    // the retry loop is pausing between tries.
    std::size_t progressAtLastPass = 0;
    // The comparison must come before the update. If Progress held 4 entries at the last pass and
    // still holds 4, no exchange pass came between, so Cancel lands in the pause. The size check
    // keeps passes before the first progress from cancelling.
    ui.OnProcessEvents = [&](RecordingUi& u) {
        if (u.Progress.size() == progressAtLastPass && u.Progress.size() > 0) u.SetCancelled(true);
        progressAtLastPass = u.Progress.size();
    };
    EXPECT_FALSE(CheckWithRetries());
    const auto lines = LogLines();
    // Two logged requests mean that the try after the pause still sent its request before the
    // cancel took effect.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("\tЗапрос:\t") != std::string::npos; }),
              2);
    // The list ends without a box: a cancelled run is not reported as a failed command.
    EXPECT_THAT(ui.Events, ElementsAre("wait: Проверить счетчик...", "try: Попытка 1", "try: Попытка 2"));
}

TEST_F(RetryLoopTest, CheckOnlyClosesThePortWhateverHappens) {
    StartSim(sim::DefaultState(), false);
    Cardinal serial = 0;
    EXPECT_TRUE(session->CheckOnly(serial));
    EXPECT_EQ(serial, 3141592u);
    EXPECT_FALSE(session->Settings.Starting);
    EXPECT_FALSE(session->Link.IsOpen());
    EXPECT_FALSE(ui.WaitVisible());

    // A log that cannot be written throws out of the operation; the port is closed all the same.
    session->Link.SetLogName(dir.File("missing-folder/lumenor.log"));
    EXPECT_THROW(session->CheckOnly(serial), LogError);
    EXPECT_FALSE(session->Link.IsOpen());
    EXPECT_FALSE(ui.WaitVisible());
}

TEST_F(RetryLoopTest, PortThatCannotBeOpenedShowsItsMessage) {
    StartSim(sim::DefaultState(), false);
    session->Settings.PortPath = dir.File("no-such-device");
    Cardinal serial = 0;
    EXPECT_FALSE(session->CheckOnly(serial));
    EXPECT_THAT(ui.Boxes(), ElementsAre("error: Ошибка инициализации порта " + dir.File("no-such-device")));
    ASSERT_EQ(ui.Notes.size(), 1u);

    // Dropping the first call's events leaves the second call's alone in the exact comparison
    // below.
    ui.Events.clear();
    session->Settings.PortPath.clear();
    session->Settings.ComPort = 0;  // "Нет": nothing at all
    EXPECT_FALSE(session->CheckOnly(serial));
    EXPECT_THAT(ui.Events, ElementsAre("disable", "enable"));
}

}  // namespace
}  // namespace lumenor::test
