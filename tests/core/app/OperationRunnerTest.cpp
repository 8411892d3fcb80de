// The operation sequence every button runs, against the simulated meter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pages/GroupPage.h"
#include "pages/SetupPage.h"
#include "pages/TechnoPage.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class OperationRunnerTest : public SimFixture {
protected:
    // The request lines of the log, without their time stamps.
    std::vector<std::string> Requests() const {
        std::vector<std::string> requests;
        for (const std::string& line : LogLines())
            if (const auto at = line.find("\tЗапрос:\t"); at != std::string::npos) requests.push_back(line.substr(at + 15));
        return requests;
    }
    OperationResult ReadVars() {
        return session->RunOperation([&](OperationContext& c) {
            Word p, e, t;
            Byte f;
            return c.Step("Считать переменные счетчика...", [&] { return session->Commands.ReadCounterVars(c.Target, p, e, t, f); })
                       ? StepsEnd::Close
                       : StepsEnd::Failed;
        });
    }
};

TEST_F(OperationRunnerTest, FullSequenceAddressesTheMeterItFound) {
    StartSim(sim::DefaultState(), false);
    bool redrawn = false;
    // The page step sends nothing itself, which leaves the check, the opening and the closing as
    // the only three requests.
    EXPECT_TRUE(session->RunOperation(
        [&](OperationContext& c) {
            EXPECT_EQ(c.Serial, 3141592u);
            EXPECT_EQ(c.Target, MeterTarget::BySerial(3141592));
            return StepsEnd::Close;
        },
        [&] { redrawn = true; }));
    EXPECT_TRUE(redrawn);
    // The exact list also fixes the order: the window is disabled before the first wait text and
    // enabled after the closing.
    EXPECT_THAT(ui.Events, ElementsAre("disable", "wait: Проверить счетчик...", "try: Попытка 1",
                                       "wait: Открыть доступ к счетчику...", "try: Попытка 1",
                                       "wait: Закрыть счетчик...", "try: Попытка 1", "enable"));
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The check goes to address zero, because the number is not known yet. The next two requests
    // carry the number from its answer, 3141592 or 0x002FEFD8, low byte first as D8 EF 2F 00.
    EXPECT_THAT(requests[0], ::testing::StartsWith("F7 50 00 00 00 00 00 01 "));
    // StartsWith compares literally, so the asterisks stand in the log itself: password bytes are
    // masked there.
    EXPECT_THAT(requests[1], ::testing::StartsWith("F7 50 D8 EF 2F 00 02 01 ** ** "));
    EXPECT_THAT(requests[2], ::testing::StartsWith("F7 50 D8 EF 2F 00 28 83 "));
    EXPECT_FALSE(session->Link.IsOpen());
}

TEST_F(OperationRunnerTest, ModesTwoAndThreeAddressEveryRequest) {
    StartSim(sim::DefaultState(), false);
    session->Settings.MainMode = AddressingMode::SerialNumber;
    session->Settings.MainSerialNumber = 3141592;
    EXPECT_TRUE(ReadVars());
    session->Settings.MainMode = AddressingMode::SystemNumber;
    session->Settings.MainSystemNumber = 25425792;
    EXPECT_TRUE(ReadVars());
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 8u);
    // With the number set beforehand even the check is addressed, unlike in the run that has to
    // find its meter.
    for (int i = 0; i < 4; ++i) EXPECT_THAT(requests[i], ::testing::StartsWith("F7 50 D8 EF 2F 00 ")) << i;
    // 25425792 is 0x0183F780, low byte first 80 F7 83 01. The first three bytes travel as the
    // pairs 80 00, 80 03 and 80 01, so this number also covers the escaping of bytes inside an
    // address.
    for (int i = 4; i < 8; ++i) EXPECT_THAT(requests[i], ::testing::StartsWith("F7 51 80 00 80 03 80 01 01 ")) << i;
}

TEST_F(OperationRunnerTest, AddressFieldIsCheckedBeforeThePort) {
    StartSim(sim::DefaultState(), false);
    TextField serial("4294967295");
    session->Settings.MainMode = AddressingMode::SerialNumber;
    {
        const Addressed page1(*session, {&serial, nullptr});
        const OperationResult refused = ReadVars();
        EXPECT_EQ(refused.End, OperationEnd::Refused);
        EXPECT_EQ(refused.Detail, "Серийный номер");
    }
    EXPECT_THAT(ui.Events, ElementsAre("error: Ошибка диапазона значений поля \"Серийный номер\"", "disable", "enable"));
    EXPECT_EQ(Log(), "") << "nothing sent";

    TextField accepted("4294967294");
    session->Settings.MaxTries = 1;
    session->Settings.MaxTimeout = 100;
    const Addressed page1(*session, {&accepted, nullptr});
    const OperationResult silent = ReadVars();
    EXPECT_EQ(silent.End, OperationEnd::NoAnswer) << "no meter answers to that number";
    EXPECT_EQ(silent.Target, MeterTarget::BySerial(4294967294u));
    EXPECT_EQ(session->Settings.MainSerialNumber, 4294967294u);
}

TEST_F(OperationRunnerTest, RefusedPasswordEndsBeforeThePageSteps) {
    StartSim(sim::DefaultState(), false);
    PasswordFromText("wrong", session->Password);
    bool stepsRan = false;
    EXPECT_FALSE(session->RunOperation([&](OperationContext&) {
        stepsRan = true;
        return StepsEnd::Close;
    }));
    // Without access neither the page steps nor the closing command may run, yet the window must
    // still be released.
    EXPECT_FALSE(stepsRan);
    EXPECT_THAT(ui.Boxes(), ElementsAre("error: Нет доступа к счетчику. Введите пароль"));
    EXPECT_EQ(ui.Events.back(), "enable");
    EXPECT_FALSE(ui.WaitVisible());
    EXPECT_EQ(simulator->Meter().RequestCount(0x28), 0) << "no closing command";
}

TEST_F(OperationRunnerTest, AnythingThrownInsideStillClosesThePort) {
    StartSim(sim::DefaultState(), false);
    // The exception has to reach the caller, and the cleanup has to happen on its way out. A port
    // left open or Starting left set would outlive the failed operation.
    EXPECT_THROW(session->RunOperation([&](OperationContext&) -> StepsEnd { throw std::runtime_error("boom"); }),
                 std::runtime_error);
    EXPECT_FALSE(session->Link.IsOpen());
    EXPECT_FALSE(session->Settings.Starting);
    EXPECT_FALSE(ui.WaitVisible());
    EXPECT_EQ(ui.Events.back(), "enable");
}

TEST_F(OperationRunnerTest, ValidationStopsBeforeThePort) {
    StartSim(sim::DefaultState(), false);
    TextField power("65536"), energy("50"), tariff("3"), duration("120");
    const OperationResult refused = WriteLimits(*session, power, energy, tariff, duration);
    EXPECT_THAT(ui.Events, ElementsAre("error: Ошибка диапазона значений поля \"Лимит мощности\""));
    EXPECT_EQ(refused.End, OperationEnd::Refused);
    EXPECT_EQ(refused.Detail, "Лимит мощности");
    EXPECT_FALSE(session->Records->SetupData.Valid2);

    TextField ok("1000");
    EXPECT_TRUE(WriteLimits(*session, ok, energy, tariff, duration));
    EXPECT_TRUE(session->Records->SetupData.Valid2);
    EXPECT_EQ(session->Records->SetupData.LimPwr, 1000);
}

TEST_F(OperationRunnerTest, ClockThatDoesNotFitEndsWithoutClosing) {
    StartSim(sim::DefaultState(), false);
    EXPECT_EQ(WriteClock(*session, 0, 0).End, OperationEnd::Refused);
    EXPECT_THAT(ui.Boxes(), ElementsAre("error: Введите дату и время"));
    EXPECT_FALSE(WriteClock(*session, EncodeDate(2000, 1, 1), 0.5));
    EXPECT_THAT(ui.Boxes(), Contains("error: Ошибка установки даты"));
    EXPECT_EQ(simulator->Meter().RequestCount(0x28), 0);
    EXPECT_EQ(simulator->Meter().RequestCount(0x17), 0);
}

TEST_F(OperationRunnerTest, ProductionClosesAtTheNewSerialNumber) {
    StartSim(sim::DefaultState(), false);
    PasswordFromText(DefaultMeterPasswordText(), session->Password);
    session->AccessLevel = 2;
    TextField serial("1000001");
    // The confirmation takes its answer from this queue; with nothing queued the question is
    // recorded as no.
    ui.Answers = {true};
    Cardinal written = 0;
    EXPECT_TRUE(WriteProduction(*session, serial, EncodeDate(2014, 3, 15), [&](Cardinal n) { written = n; }));
    EXPECT_EQ(written, 1000001u);
    const auto requests = Requests();
    ASSERT_FALSE(requests.empty());
    // The operation has given the meter another number, so the closing must use it. 1000001 is
    // 0x000F4241, sent as 41 42 0F 00.
    EXPECT_THAT(requests.back(), ::testing::StartsWith("F7 50 41 42 0F 00 28 ")) << "close at 1000001";
    EXPECT_THAT(ui.Boxes()[0], HasSubstr("Серийный номер: 1000001\r\nДата производства: 15.03.2014\r\n"));
}

TEST_F(OperationRunnerTest, DeclinedConfirmationsOpenNoPort) {
    StartSim(sim::DefaultState(), false);
    EXPECT_EQ(EraseMemory(*session).End, OperationEnd::AnsweredNo);
    TextField serial("5");
    EXPECT_EQ(WriteProduction(*session, serial, EncodeDate(2012, 12, 31)).End, OperationEnd::Refused);
    EXPECT_THAT(ui.Boxes(), ElementsAre("question: Все данные во внешнем ПЗУ будут стерты. -> no",
                                        "error: Дата производства должна быть не ранее 01.01.2013"));
}

TEST_F(OperationRunnerTest, ClockCalibrationOffSendsFiveBytesOnly) {
    StartSim(sim::DefaultState(), false);
    EXPECT_TRUE(ClockCalibrationOff(*session));
    // The five bytes are the whole exchange: no F7 frame, no check, no opening and no closing.
    EXPECT_THAT(Requests(), ElementsAre("55 55 55 55 55 "));
    EXPECT_FALSE(session->Link.IsOpen());
    // With neither a path nor a port number the call fails quietly, without a message box.
    session->Settings.PortPath.clear();
    session->Settings.ComPort = 0;
    EXPECT_FALSE(ClockCalibrationOff(*session));
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(OperationRunnerTest, GroupPageNeedsItsPasswordAndTakesOverTheSpeed) {
    StartSim(sim::DefaultState(), false);
    TextField address("258"), empty(""), password("11111111");
    EXPECT_EQ(CorrectGroupClock({address, empty}, *session).End, OperationEnd::Refused);
    EXPECT_THAT(ui.Boxes(), ElementsAre("error: Введите групповой пароль счетчика (уровень 1)"));

    EXPECT_TRUE(WriteGroupSpeed({address, password}, *session, 1));
    EXPECT_EQ(session->Settings.ComSpeed, 4800);
    EXPECT_THAT(Requests().back(), ::testing::StartsWith("F7 52 02 01 00 00 44 ** ** ** ** ** ** ** ** 01 83 "));
}

TEST_F(OperationRunnerTest, WriteAllChecksTheNewPasswordOnOneMeter) {
    StartSim(sim::DefaultState(), false);
    TextField address("258"), password("11111111"), p1("newpass1"), p2("newpass2"), fresh("300");
    // Each new password is passed twice, as entered and as repeated.
    EXPECT_TRUE(WriteGroupAll({address, password}, *session, p1, p1, p2, p2, fresh));
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(simulator->Meter().RequestCount(0x26), 1);
    // The meters now hold "newpass1": commands authorised by the old password are ignored, and the
    // check of yet another password reports it missing.
    TextField other("other111");
    EXPECT_FALSE(WriteGroupAll({address, password}, *session, other, other, p2, p2, fresh));
    EXPECT_THAT(ui.Boxes(), ElementsAre("error: Ошибка команды \"Записать групповой пароль, уровень 1\""));
}

}  // namespace
}  // namespace lumenor::test

namespace lumenor::test {
namespace {

// What an operation gives back is all its caller learns: how it ended, and the meter it reached.
TEST_F(OperationRunnerTest, AnOperationSaysHowItEndedAndWhichMeterItReached) {
    StartSim(sim::DefaultState(), false);
    session->Settings.MainMode = AddressingMode::Discovered;
    const OperationResult read = ReadVars();
    EXPECT_EQ(read.End, OperationEnd::Done);
    EXPECT_EQ(read.Target, MeterTarget::BySerial(sim::DefaultState().SerialNumber)) << "the serial the check told";

    session->Settings.PortPath = dir.File("no-such-port");
    const OperationResult unopened = ReadVars();
    EXPECT_EQ(unopened.End, OperationEnd::NoPort);
    EXPECT_FALSE(unopened.ReachedLine());
    EXPECT_FALSE(unopened.Target);
}

// A group command cannot be seen to fail, except by a line that went away under it.
TEST_F(OperationRunnerTest, AGroupCommandThatLostTheLineHasNotTakenItsNormalEnding) {
    StartSim(sim::DefaultState(), false);
    const auto sent = [](ExchangeOutcome outcome) {
        return [outcome] { return ExchangeResult{outcome, 0x44, 0, outcome == ExchangeOutcome::PortLost ? "вынут" : ""}; };
    };
    EXPECT_EQ(session->RunGroupOperation("Групповая...", sent(ExchangeOutcome::Done)).End, OperationEnd::Done);
    EXPECT_EQ(session->RunGroupOperation("Групповая...", sent(ExchangeOutcome::PortLost)).End, OperationEnd::PortLost);
    EXPECT_THAT(ui.Notes, ElementsAre("вынут"));
    EXPECT_TRUE(ui.Boxes().empty());
}

}  // namespace
}  // namespace lumenor::test
