// The request/answer exchange against a simulated meter over a real pseudo-terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "link/FrameCodec.h"
#include "meter/Crc32.h"
#include "support/Bytes.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

using sim::FaultKind;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr char CheckBox[] = "error: Ошибка команды \"Проверить счетчик\"";

class ExchangeTest : public SimFixture {
protected:
    bool Check(Cardinal& address) {
        Challenge challenge{};
        return session->Counter.CheckCounter(address, 1, challenge);
    }
    // Milliseconds one call takes (the exchange's own clock may round a millisecond the other way).
    template <typename F>
    long Timed(F&& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start).count()) + 1;
    }
};

TEST_F(ExchangeTest, CheckCounterLearnsSerialAndLogsBothLines) {
    StartSim();
    Cardinal address = 0;
    Challenge challenge{};
    ASSERT_TRUE(session->Counter.CheckCounter(address, 1, challenge));
    EXPECT_EQ(address, 3141592u);
    EXPECT_NE(challenge, Challenge{});
    EXPECT_TRUE(ui.Boxes().empty());

    const std::string log = Log();
    ASSERT_TRUE(log.starts_with("\xEF\xBB\xBF\r\n"));
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[1], HasSubstr("\tЗапрос:\tF7 50 00 00 00 00 00 01 83 CB 01 8C "));
    EXPECT_THAT(lines[2], HasSubstr("\tОтвет:\tF7 A0 D8 EF 2F 00 00 "));
}

TEST_F(ExchangeTest, NoAnswerFailsAtTheTimeLimitWithTheCommandBox) {
    Fault(0x00, 0, FaultKind::Silent);
    StartSim();
    session->Settings.MaxTimeout = 300;
    Cardinal address = 0;
    const long ms = Timed([&] { EXPECT_FALSE(Check(address)); });
    EXPECT_GE(ms, session->Settings.MaxTimeout);
    EXPECT_THAT(ui.Boxes(), ElementsAre(CheckBox));
    EXPECT_EQ(LogLines().size(), 2u) << "no answer line when nothing came back";
}

TEST_F(ExchangeTest, DeviceErrorShowsEveryBitEvenWhenSilentAndCancels) {
    Fault(0x00, 0, FaultKind::ErrorCode, 0x0101);
    StartSim();
    Cardinal address = 0;
    EXPECT_FALSE(Check(address));
    EXPECT_TRUE(ui.Cancelled());
    ui.SetCancelled(false);
    session->Link.SilentMode = true;
    EXPECT_FALSE(Check(address));
    EXPECT_TRUE(ui.Cancelled());
    const std::string access = "error: Не открыт нужный уровень доступа, команда не может быть выполнена";
    const std::string length = "error: Неверная длина поля \"Данные\"";
    EXPECT_THAT(ui.Boxes(), ElementsAre(access, length, CheckBox, access, length));
}

TEST_F(ExchangeTest, FlaggedAnswerWithDamagedChecksumEndsAtOnce) {
    Fault(0x00, 0, FaultKind::ErrorCode, 0x0008);
    Fault(0x00, 0, FaultKind::BadChecksum);
    StartSim();
    session->Settings.MaxTimeout = 10000;
    Cardinal address = 0;
    const long ms = Timed([&] { EXPECT_FALSE(Check(address)); });
    EXPECT_LT(ms, 5000) << "a flagged answer must not wait for the time limit";
    EXPECT_THAT(ui.Boxes(), ElementsAre("error: Недопустимый код команды", CheckBox));
}

TEST_F(ExchangeTest, AnswerDisturbancesThatStillSucceed) {
    // An echo of the request, noise before the answer, an answer in two pieces, the other answer kind.
    Fault(0x00, 1, FaultKind::Echo);
    Fault(0x00, 2, FaultKind::Noise);
    Fault(0x00, 3, FaultKind::Split);
    Fault(0x00, 4, FaultKind::AltKind);
    StartSim();
    for (int i = 0; i < 4; ++i) {
        Cardinal address = 0;
        EXPECT_TRUE(Check(address)) << "request " << i + 1;
        EXPECT_EQ(address, 3141592u);
    }
    EXPECT_TRUE(ui.Boxes().empty());
    const auto lines = LogLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_THAT(lines[2], HasSubstr("\tОтвет:\tF7 50 00 00 00 00 00 01 83 CB 01 8C F7 A0 ")) << "echo logged first";
}

TEST_F(ExchangeTest, AnswersThatNeverCompleteWaitForTheLimit) {
    Fault(0x00, 1, FaultKind::OtherCode);
    Fault(0x00, 2, FaultKind::BadChecksum);
    Fault(0x00, 3, FaultKind::Cut);  // the meter falls silent halfway through its answer
    StartSim();
    session->Settings.MaxTimeout = 300;
    for (int i = 0; i < 3; ++i) {
        Cardinal address = 0;
        const long ms = Timed([&] { EXPECT_FALSE(Check(address)); });
        EXPECT_GE(ms, session->Settings.MaxTimeout) << "request " << i + 1;
        EXPECT_EQ(address, 0u);
    }
    EXPECT_FALSE(ui.Cancelled());
    EXPECT_THAT(ui.Boxes(), ElementsAre(CheckBox, CheckBox, CheckBox));
}

TEST_F(ExchangeTest, ShortAnswerSucceedsWithTheMissingFieldsZero) {
    Fault(0x00, 0, FaultKind::Short);
    StartSim();
    Cardinal address = 0;
    Challenge challenge{};
    challenge.fill(0xEE);
    ASSERT_TRUE(session->Counter.CheckCounter(address, 1, challenge));
    EXPECT_EQ(address, 3141592u);
    EXPECT_THAT(std::vector<std::uint8_t>(challenge.begin() + 4, challenge.end()), ElementsAre(0, 0, 0, 0))
        << "half the challenge arrived";
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ExchangeTest, ReadingStopsAfter1024BytesWithoutAnAnswer) {
    Fault(0x00, 0, FaultKind::Flood);
    StartSim();
    session->Settings.MaxTimeout = 10000;
    Cardinal address = 0;
    const long ms = Timed([&] { EXPECT_FALSE(Check(address)); });
    EXPECT_LT(ms, 5000);
    EXPECT_THAT(ui.Boxes(), ElementsAre(CheckBox));
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    const std::string bytes = lines[2].substr(lines[2].rfind('\t') + 1);
    EXPECT_EQ(bytes.size(), 1024u * 3) << "exactly 1024 bytes logged";
}

TEST_F(ExchangeTest, WaitDialogButtonEndsTheWait) {
    Fault(0x00, 0, FaultKind::Silent);
    StartSim();
    session->Settings.MaxTimeout = 10000;
    ui.StartWaitDialog("Проверить счетчик...");
    int passes = 0;
    ui.OnProcessEvents = [&](RecordingUi& u) {
        if (++passes == 3) u.SetCancelled(true);
    };
    Cardinal address = 0;
    const long ms = Timed([&] { EXPECT_FALSE(Check(address)); });
    EXPECT_LT(ms, 5000);
    EXPECT_EQ(passes, 3);
    EXPECT_THAT(ui.Boxes(), ElementsAre(CheckBox));
    ASSERT_FALSE(ui.Progress.empty());
    EXPECT_LE(ui.Progress.back(), 100);
}

TEST_F(ExchangeTest, ClosedPortSendsNothingAndLogsOnlyTheEmptyLine) {
    StartSim(sim::DefaultState(), false);
    Cardinal address = 0;
    EXPECT_FALSE(Check(address));
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(Log(), "\xEF\xBB\xBF\r\n");
}

TEST_F(ExchangeTest, SystemNumberModeAddressesEveryRequestWithKind51) {
    StartSim();
    session->Settings.MainMode = 2;
    session->Settings.MainSystemNumber = 25425792;
    Cardinal address = 0;
    EXPECT_TRUE(Check(address));
    EXPECT_THAT(LogLines()[1], HasSubstr("\tF7 51 80 00 80 03 80 01 01 00 01 83 "));
}

TEST_F(ExchangeTest, SecretsNeverReachTheLog) {
    StartSim();
    Cardinal serial = 0;
    Challenge challenge{};
    ASSERT_TRUE(session->Counter.CheckCounter(serial, 1, challenge));
    Byte level = 9;
    ASSERT_TRUE(session->Counter.OpenCounter(serial, 1, GetAccessCode(challenge, session->Password), level));
    EXPECT_EQ(level, 1);
    Byte res = 9;
    Password8 group{};
    PasswordFromText("11111111", group);
    ASSERT_TRUE(session->Counter.CheckGroupAddressPassword(serial, 258, group, group, res));
    EXPECT_EQ(res, 3) << "address and level-1 password match";

    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_THAT(lines[4], HasSubstr("\tЗапрос:\tF7 50 D8 EF 2F 00 02 01 ** ** ** ** 83 "));
    EXPECT_THAT(lines[7], HasSubstr("\tЗапрос:\tF7 50 D8 EF 2F 00 26 02 01 ** ** ** ** ** ** ** ** "
                                    "** ** ** ** ** ** ** ** 83 "));
    EXPECT_EQ(Log().find("31 31 31 31"), std::string::npos);
}

// A two-wire adapter hands every request back before the answer: the echo in the answer line hides
// the same bytes as the request line.
TEST_F(ExchangeTest, EchoedSecretsNeverReachTheLog) {
    for (const std::uint8_t code : {0x02, 0x15, 0x26}) Fault(code, 0, FaultKind::Echo);
    StartSim();
    Cardinal serial = 0;
    Challenge challenge{};
    ASSERT_TRUE(session->Counter.CheckCounter(serial, 1, challenge));
    Byte level = 9;
    const Cardinal accessCode = GetAccessCode(challenge, session->Password);
    ASSERT_TRUE(session->Counter.OpenCounter(serial, 1, accessCode, level));
    Password8 password{};
    PasswordFromText("11111111", password);
    ASSERT_TRUE(session->Counter.WriteCounterSetupPersonalPassword1(serial, password));
    Byte res = 9;
    ASSERT_TRUE(session->Counter.CheckGroupAddressPassword(serial, 258, password, password, res));

    const auto lines = LogLines();
    int echoes = 0;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        if (lines[i].find("\tЗапрос:\t") == std::string::npos || lines[i].find("**") == std::string::npos) continue;
        const std::string request = lines[i].substr(lines[i].rfind('\t') + 1);
        EXPECT_THAT(lines[i + 1], HasSubstr("\tОтвет:\t" + request)) << "echo logged as the request";
        ++echoes;
    }
    EXPECT_EQ(echoes, 3);
    EXPECT_EQ(Log().find("31 31"), std::string::npos);
    const std::string code = HexOf(LeBytes(accessCode, 4));
    EXPECT_EQ(Log().find(code), std::string::npos) << code;
}

TEST(ProgressPercent, RoundsHalvesToEven) {
    struct Case {
        std::uint32_t elapsed, limit;
        int percent;
    } cases[] = {{0, 1500, 0}, {1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {750, 1500, 50}, {1500, 1500, 100}, {15, 1000, 2}};
    for (const Case& c : cases) EXPECT_EQ(ProgressPercent(c.elapsed, c.limit), c.percent) << c.elapsed << "/" << c.limit;
}

}  // namespace
}  // namespace lumenor::test
