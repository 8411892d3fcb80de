// The request/answer exchange against a simulated meter over a real pseudo-terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <optional>

#include "link/CommandTable.h"
#include "link/FrameCodec.h"
#include "link/MeterLink.h"
#include "meter/Crc32.h"
#include "support/Bytes.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

using sim::FaultKind;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The closing box of a loop that is not silent and ends in failure. In the cases below it comes
// last, after the boxes for the refusal bits.
constexpr char CheckBox[] = "error: Ошибка команды \"Проверить счетчик\"";
// 3141592 is 0x2FEFD8, so the log shows this address, low byte first, as D8 EF 2F 00. The expected
// log lines below spell out those bytes and must change with it.
constexpr Cardinal SimSerial = 3141592;

class ExchangeTest : public SimFixture {
protected:
    // The check-meter command alone: how it ended, with nothing shown to the person.
    ExchangeResult Check(Cardinal& address, MeterTarget to = {}) {
        // The challenge is dropped here, so a test that goes on to open an access level has to
        // call CheckCounter itself.
        Challenge challenge{};
        return session->Commands.CheckCounter(to, 1, challenge, address);
    }
    // The same in a retry loop of one try, which tells the person what went wrong.
    bool CheckOnce(Cardinal& address) {
        // The setting stays at 1 after the call. One try means one request, which lets the line
        // cases count on the loop's request being the second of the test.
        session->Settings.MaxTries = 1;
        return static_cast<bool>(session->RetryLoop([&] { return Check(address); }));
    }
    // Milliseconds one call takes (the exchange's own clock may round a millisecond the other way).
    template <typename F>
    long Timed(F&& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        // The cast cuts off the fraction, so a wait of 299.9 ms would count as 299 and fail a
        // check for at least 300. The added 1 makes it 300.
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start).count()) + 1;
    }
};

// The request's bytes can be checked by hand: F7 + 50 + 01 + 83 is 0x1CB, and the checksum CB 01
// is that sum with the low byte first.
TEST_F(ExchangeTest, CheckCounterLearnsSerialAndLogsBothLines) {
    StartSim();
    Cardinal address = 0;
    Challenge challenge{};
    ASSERT_TRUE(session->Commands.CheckCounter(MeterTarget{}, 1, challenge, address));
    EXPECT_EQ(address, SimSerial);
    EXPECT_NE(challenge, Challenge{});
    EXPECT_TRUE(ui.Boxes().empty());

    const std::string log = Log();
    ASSERT_TRUE(log.starts_with("\xEF\xBB\xBF\r\n"));
    // One exchange adds three lines: an empty one, the request and the answer. Hence the request
    // is at index 1 and the answer at index 2, and later tests count on in threes.
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[1], HasSubstr("\tЗапрос:\tF7 50 00 00 00 00 00 01 83 CB 01 8C "));
    EXPECT_THAT(lines[2], HasSubstr("\tОтвет:\tF7 A0 D8 EF 2F 00 00 "));
}

// How the line misbehaves, how the exchange ends, how long it may take, and what the person sees
// when it was the only try.
struct LineCase {
    // Also the source of the test's name once spaces and punctuation are dropped, so two names
    // must still differ without them.
    const char* Name;
    // Each fault kind with its error code, which is 0 for kinds other than ErrorCode. Several
    // entries act together on the same answer.
    std::vector<std::pair<FaultKind, std::uint16_t>> Faults;
    ExchangeOutcome Outcome;
    // The refusal bits as the answer carries them; 0x0101 has two bits set and brings two boxes
    // before the closing one.
    std::uint16_t DeviceErrors;
    // True runs the case with a limit of 300 ms and expects at least that long; false sets 10000
    // ms and expects an end before 5000, so the two cannot be confused.
    bool WaitsOutTheLimit;  // else ends long before it
    std::vector<std::string> Boxes;
};

// Two rows are easy to misread. Endless garbage gives no answer, yet ends early because reading
// stops at a byte count and not at the time limit. A flagged answer counts as a refusal even with
// a damaged checksum, while an unflagged one with the same damage is passed over until the limit.
const LineCase LineCases[] = {
    {"no answer", {{FaultKind::Silent, 0}}, ExchangeOutcome::NoAnswer, 0, true, {CheckBox}},
    {"another command's answer", {{FaultKind::OtherCode, 0}}, ExchangeOutcome::NoAnswer, 0, true, {CheckBox}},
    {"damaged checksum", {{FaultKind::BadChecksum, 0}}, ExchangeOutcome::NoAnswer, 0, true, {CheckBox}},
    {"answer cut off", {{FaultKind::Cut, 0}}, ExchangeOutcome::NoAnswer, 0, true, {CheckBox}},
    {"endless garbage", {{FaultKind::Flood, 0}}, ExchangeOutcome::NoAnswer, 0, false, {CheckBox}},
    {"flagged answer with a damaged checksum",
     {{FaultKind::ErrorCode, 0x0008}, {FaultKind::BadChecksum, 0}},
     ExchangeOutcome::DeviceError, 0x0008, false,
     {"error: Недопустимый код команды", CheckBox}},
    {"refusal with two bits",
     {{FaultKind::ErrorCode, 0x0101}},
     ExchangeOutcome::DeviceError, 0x0101, false,
     {"error: Не открыт нужный уровень доступа, команда не может быть выполнена",
      "error: Неверная длина поля \"Данные\"", CheckBox}},
    {"echo of the request", {{FaultKind::Echo, 0}}, ExchangeOutcome::Done, 0, false, {}},
    {"noise before the answer", {{FaultKind::Noise, 0}}, ExchangeOutcome::Done, 0, false, {}},
    {"answer in two pieces", {{FaultKind::Split, 0}}, ExchangeOutcome::Done, 0, false, {}},
    {"the other answer kind", {{FaultKind::AltKind, 0}}, ExchangeOutcome::Done, 0, false, {}},
    // The check to address 0 asks whichever meter is there: a stray answer is as good as any.
    {"another meter's answer to the check", {{FaultKind::Stray, 0}}, ExchangeOutcome::Done, 0, false, {}},
};

class LineCaseTest : public ExchangeTest, public ::testing::WithParamInterface<LineCase> {};

// Runs the same fault twice: first the bare command, for its result and its duration, then a loop
// of one try, for the boxes.
TEST_P(LineCaseTest, EndsAsTheLineAllows) {
    const LineCase& c = GetParam();
    // The first request meets the fault twice (the bare command, then the loop's one try).
    for (const auto& [kind, error] : c.Faults)
        for (const int tryNumber : {1, 2}) faults.emplace_back(0x00, tryNumber, sim::Fault{kind, error});
    // The faults are in the list before the simulator starts, an order all the tests with faults
    // keep.
    StartSim();
    const bool slowLine = c.WaitsOutTheLimit;
    // The short limit is waited out twice in a slow case, so it sets how long the test runs. The
    // long one only has to be far above the 5000 ms bound.
    session->Settings.MaxTimeout = slowLine ? 300 : 10000;

    Cardinal address = 0;
    ExchangeResult result;
    const long ms = Timed([&] { result = Check(address); });
    EXPECT_EQ(result.Outcome, c.Outcome);
    EXPECT_EQ(result.DeviceErrors, c.DeviceErrors);
    EXPECT_EQ(result.Code, 0x00);
    EXPECT_TRUE(ui.Boxes().empty()) << "the command itself shows nothing";
    if (slowLine)
        EXPECT_GE(ms, session->Settings.MaxTimeout);
    else
        EXPECT_LT(ms, 5000) << "must not wait for the time limit";
    // The address started at 0, so 0 here means that the failed command did not write to it. After
    // a stray answer it holds the other meter's address, which is why that case is left out of the
    // serial check.
    if (c.Outcome != ExchangeOutcome::Done) {
        EXPECT_EQ(address, 0u) << "a failed check leaves the address";
    } else if (c.Faults[0].first != FaultKind::Stray) {
        EXPECT_EQ(address, SimSerial);
    }

    // No box was up before this call, so the list compared next comes from the loop alone.
    EXPECT_EQ(CheckOnce(address), c.Outcome == ExchangeOutcome::Done);
    EXPECT_EQ(ui.Boxes(), c.Boxes);
}

// The test framework accepts only letters, digits and underscores in these names, so "no answer"
// becomes "noanswer".
INSTANTIATE_TEST_SUITE_P(Faults, LineCaseTest, ::testing::ValuesIn(LineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             std::string name;
                             // The cast matters: isalnum is undefined for a negative char other
                             // than EOF.
                             for (const char* p = info.param.Name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST_F(ExchangeTest, NothingCameBackLogsNoAnswerLine) {
    Fault(0x00, 0, FaultKind::Silent);
    StartSim();
    session->Settings.MaxTimeout = 50;
    Cardinal address = 0;
    EXPECT_FALSE(Check(address));
    // The two lines are the empty one and the request.
    EXPECT_EQ(LogLines().size(), 2u) << "no answer line when nothing came back";
}

TEST_F(ExchangeTest, EchoIsLoggedBeforeTheAnswer) {
    Fault(0x00, 0, FaultKind::Echo);
    StartSim();
    Cardinal address = 0;
    EXPECT_TRUE(Check(address));
    const auto lines = LogLines();
    ASSERT_GE(lines.size(), 3u);
    // Echo and answer share one log line: the request's bytes up to its closing 8C, then the
    // answer from F7 A0 on.
    EXPECT_THAT(lines[2], HasSubstr("\tОтвет:\tF7 50 00 00 00 00 00 01 83 CB 01 8C F7 A0 "));
}

// On a shared line a late answer of another meter (the same command, another address, other data)
// may come first: it is logged and skipped, and the answer taken is this meter's own.
TEST_F(ExchangeTest, AnotherMetersAnswerIsSkipped) {
    Fault(0x01, 0, FaultKind::Stray);
    StartSim();
    const MeterTarget me = MeterTarget::BySerial(SimSerial);
    Cardinal address = 0;
    Challenge challenge{};
    // The order is fixed by the data: the check yields the challenge, the access code is computed
    // from it, and only then is the level opened for the read that meets the stray answer.
    ASSERT_TRUE(session->Commands.CheckCounter(me, 1, challenge, address));
    Byte level = 0;
    ASSERT_TRUE(session->Commands.OpenCounter(me, 1, GetAccessCode(challenge, session->Password), level));
    Word verHard = 0, verSoft = 0;
    Cardinal nameSoft = 0, crc = 0, serial = 0, system = 0;
    TDateTime produced = 0;
    ASSERT_TRUE(session->Commands.ReadCounterIds(me, verHard, nameSoft, verSoft, crc, produced, serial, system));
    EXPECT_EQ(serial, SimSerial);
    EXPECT_EQ(system, 25425792u);
    const auto lines = LogLines();
    // Three exchanges of three lines each, so index 8 is the answer line of the last one. It holds
    // both answers: the stray one from D9 EF 2F 00, one above this meter's serial number, then the
    // meter's own from D8 EF 2F 00.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_THAT(lines[8], HasSubstr("\tОтвет:\tF7 A0 D9 EF 2F 00 01 ")) << "the stray answer is logged first";
    EXPECT_THAT(lines[8], HasSubstr(" 8C F7 A0 D8 EF 2F 00 01 "));
}

// A request by system number is answered under the serial number, and the check to address 0 by
// whichever meter is there: an answer's address is held against it only once it is known.
TEST_F(ExchangeTest, AnswerAddressIsCheckedOnlyWhereItIsKnown) {
    // The last four bytes are the new serial number 0x12345678, low byte first. A meter given it
    // may answer under the new number or the old one, but no third; data cut to two bytes holds no
    // new number, so only the old one would fit.
    const std::vector<std::uint8_t> newSerial = {24, 1, 1, 0x78, 0x56, 0x34, 0x12};
    struct Case {
        // The third value, where given, is the known serial number: {KindSystem, 7, 5} accepts an
        // answer from 5 and rejects 77, while BySystem(7) knows none and accepts 77.
        MeterTarget Target;
        std::uint8_t Code;
        std::vector<std::uint8_t> Data;
        std::uint32_t AnswerAddress;
        bool Fits;
    } cases[] = {
        {MeterTarget::BySerial(0), Cmd::CheckCounter, {1}, 77, true},
        {MeterTarget::BySystem(7), Cmd::ReadCounterIds, {}, 77, true},
        {{KindSystem, 7, 5}, Cmd::ReadCounterIds, {}, 5, true},
        {{KindSystem, 7, 5}, Cmd::ReadCounterIds, {}, 77, false},
        {MeterTarget::BySerial(5), Cmd::ReadCounterIds, {}, 5, true},
        {MeterTarget::BySerial(5), Cmd::ReadCounterIds, {}, 6, false},
        {MeterTarget::BySerial(5), Cmd::WriteCounterSetupSerNumManDate, newSerial, 0x12345678, true},
        {MeterTarget::BySerial(5), Cmd::WriteCounterSetupSerNumManDate, newSerial, 5, true},  // a refusal
        {MeterTarget::BySerial(5), Cmd::WriteCounterSetupSerNumManDate, newSerial, 6, false},
        {MeterTarget::BySerial(5), Cmd::WriteCounterSetupSerNumManDate, {24, 1}, 0x12345678, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnswerAddressFits(c.Target, c.Code, c.Data, c.AnswerAddress), c.Fits)
            << int(c.Code) << " from " << c.AnswerAddress;
}

TEST_F(ExchangeTest, DeviceErrorEndsTheTriesAndSilentTriesShowOnlyItsBits) {
    Fault(0x00, 0, FaultKind::ErrorCode, 0x0101);
    StartSim();
    session->Settings.MaxTries = 3;
    Cardinal address = 0;
    // The second argument makes the loop silent: the two boxes for the bits of 0x0101 still
    // appear, but the closing box of the command does not.
    EXPECT_FALSE(session->RetryLoop([&] { return Check(address); }, true));
    EXPECT_EQ(simulator->Meter().RequestCount(0x00), 1) << "a refusal is not tried again";
    const std::string access = "error: Не открыт нужный уровень доступа, команда не может быть выполнена";
    const std::string length = "error: Неверная длина поля \"Данные\"";
    EXPECT_THAT(ui.Boxes(), ElementsAre(access, length));
}

TEST_F(ExchangeTest, ReadingStopsAfter1024BytesWithoutAnAnswer) {
    Fault(0x00, 0, FaultKind::Flood);
    StartSim();
    // The limit is long so that the byte count ends the reading, not the clock.
    session->Settings.MaxTimeout = 10000;
    Cardinal address = 0;
    EXPECT_FALSE(Check(address));
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    const std::string bytes = lines[2].substr(lines[2].rfind('\t') + 1);
    // A logged byte takes two hex digits and a space, so 1024 bytes give 3072 characters.
    EXPECT_EQ(bytes.size(), 1024u * 3) << "exactly 1024 bytes logged";
}

TEST_F(ExchangeTest, ShortAnswerSucceedsWithTheMissingFieldsZero) {
    Fault(0x00, 0, FaultKind::Short);
    StartSim();
    Cardinal address = 0;
    Challenge challenge{};
    // Filled with 0xEE first, so the zeros found in the second half must have been written by the
    // command and are not left over from the start.
    challenge.fill(0xEE);
    ASSERT_TRUE(session->Commands.CheckCounter(MeterTarget{}, 1, challenge, address));
    EXPECT_EQ(address, SimSerial);
    EXPECT_THAT(std::vector<std::uint8_t>(challenge.begin() + 4, challenge.end()), ElementsAre(0, 0, 0, 0))
        << "half the challenge arrived";
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ExchangeTest, WaitDialogButtonEndsTheWait) {
    Fault(0x00, 0, FaultKind::Silent);
    StartSim();
    session->Settings.MaxTimeout = 10000;
    ui.StartWaitDialog("Проверить счетчик...");
    int passes = 0;
    // The button is pressed on the third pass. A count of exactly 3 afterwards shows that the wait
    // ended there, without another round of events.
    ui.OnProcessEvents = [&](RecordingUi& u) {
        if (++passes == 3) u.SetCancelled(true);
    };
    Cardinal address = 0;
    ExchangeResult result;
    const long ms = Timed([&] { result = Check(address); });
    EXPECT_EQ(result.Outcome, ExchangeOutcome::Cancelled);
    EXPECT_LT(ms, 5000);
    EXPECT_EQ(passes, 3);
    // Has to stop the test when the list is empty, since back() on an empty vector is undefined.
    ASSERT_FALSE(ui.Progress.empty());
    EXPECT_LE(ui.Progress.back(), 100);
}

TEST_F(ExchangeTest, ClosedPortSendsNothingAndLogsOnlyTheEmptyLine) {
    // The second argument leaves the port closed.
    StartSim(sim::DefaultState(), false);
    Cardinal address = 0;
    EXPECT_EQ(Check(address).Outcome, ExchangeOutcome::NoPort);
    // Read before the loop below runs, so the log holds the traces of a single attempt.
    EXPECT_EQ(Log(), "\xEF\xBB\xBF\r\n");
    EXPECT_FALSE(CheckOnce(address));
    EXPECT_TRUE(ui.Boxes().empty()) << "nothing was sent, nothing to tell";
}

TEST_F(ExchangeTest, SystemNumberTargetGoesWithKind51) {
    StartSim();
    Cardinal address = 0;
    EXPECT_TRUE(Check(address, MeterTarget::BySystem(25425792)));
    EXPECT_EQ(address, SimSerial);
    // 25425792 is 0x0183F780, low byte first 80 F7 83 01. Three of these bytes have a special role
    // in a frame and go out as pairs: 80 as 80 00, F7 as 80 03, 83 as 80 01. The last 01 goes as
    // it is, followed by command 00 and its data 01.
    EXPECT_THAT(LogLines()[1], HasSubstr("\tF7 51 80 00 80 03 80 01 01 00 01 83 "));
}

TEST_F(ExchangeTest, SecretsNeverReachTheLog) {
    StartSim();
    Cardinal reported = 0;
    Challenge challenge{};
    ASSERT_TRUE(session->Commands.CheckCounter(MeterTarget{}, 1, challenge, reported));
    const MeterTarget serial = MeterTarget::BySerial(reported);
    // Starts at a value the answer is not expected to give, so the check for 1 proves that it was
    // written; res below works alike.
    Byte level = 9;
    ASSERT_TRUE(session->Commands.OpenCounter(serial, 1, GetAccessCode(challenge, session->Password), level));
    EXPECT_EQ(level, 1);
    Byte res = 9;
    Password8 group{};
    PasswordFromText("11111111", group);
    ASSERT_TRUE(session->Commands.CheckGroupAddressPassword(serial, 258, group, group, res));
    EXPECT_EQ(res, 3) << "address and level-1 password match";

    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_THAT(lines[4], HasSubstr("\tЗапрос:\tF7 50 D8 EF 2F 00 02 01 ** ** ** ** 83 "));
    // The group address 258 is 0x0102 and stays readable as 02 01; the sixteen masked bytes after
    // it are the two passwords of eight.
    EXPECT_THAT(lines[7], HasSubstr("\tЗапрос:\tF7 50 D8 EF 2F 00 26 02 01 ** ** ** ** ** ** ** ** "
                                    "** ** ** ** ** ** ** ** 83 "));
    // 31 is the code of the character '1', so a run of them would be the password in plain sight.
    EXPECT_EQ(Log().find("31 31 31 31"), std::string::npos);
}

// A two-wire adapter hands every request back before the answer: the echo in the answer line hides
// the same bytes as the request line.
TEST_F(ExchangeTest, EchoedSecretsNeverReachTheLog) {
    // The codes of the three commands below that carry secrets. The opening check has none and
    // gets no echo.
    for (const std::uint8_t code : {0x02, 0x15, 0x26}) Fault(code, 0, FaultKind::Echo);
    StartSim();
    Cardinal reported = 0;
    Challenge challenge{};
    ASSERT_TRUE(session->Commands.CheckCounter(MeterTarget{}, 1, challenge, reported));
    const MeterTarget serial = MeterTarget::BySerial(reported);
    Byte level = 9;
    // Kept in a variable because the log is searched for it at the end.
    const Cardinal accessCode = GetAccessCode(challenge, session->Password);
    ASSERT_TRUE(session->Commands.OpenCounter(serial, 1, accessCode, level));
    Password8 password{};
    PasswordFromText("11111111", password);
    ASSERT_TRUE(session->Commands.WriteCounterSetupPersonalPassword1(serial, password));
    Byte res = 9;
    ASSERT_TRUE(session->Commands.CheckGroupAddressPassword(serial, 258, password, password, res));

    const auto lines = LogLines();
    int echoes = 0;
    // Stops one line early because the body reads the line after the current one.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        // Only requests with masked bytes count, which leaves out the opening check.
        if (lines[i].find("\tЗапрос:\t") == std::string::npos || lines[i].find("**") == std::string::npos) continue;
        const std::string request = lines[i].substr(lines[i].rfind('\t') + 1);
        EXPECT_THAT(lines[i + 1], HasSubstr("\tОтвет:\t" + request)) << "echo logged as the request";
        ++echoes;
    }
    // Without this count the test would pass even if the loop had found no masked request at all.
    EXPECT_EQ(echoes, 3);
    EXPECT_EQ(Log().find("31 31"), std::string::npos);
    // Low byte first, the order in which the code would stand in a logged frame.
    const std::string code = HexOf(LeBytes(accessCode, 4));
    EXPECT_EQ(Log().find(code), std::string::npos) << code;
}

// Exact halves go to the even neighbour: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38, 5/8
// is 62.5 and gives 62, and 15/1000 is 1.5 and gives 2. Plain rounding up would break the first
// and third of these.
TEST(ProgressPercent, RoundsHalvesToEven) {
    struct Case {
        std::uint32_t elapsed, limit;
        int percent;
    } cases[] = {{0, 1500, 0}, {1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {750, 1500, 50}, {1500, 1500, 100}, {15, 1000, 2}};
    for (const Case& c : cases) EXPECT_EQ(ProgressPercent(c.elapsed, c.limit), c.percent) << c.elapsed << "/" << c.limit;
}

}  // namespace
}  // namespace lumenor::test
