// A meter that answers only after the program has stopped waiting: what it sends is logged as
// received bytes before the next request's purge or the close, an answer among it is counted, and
// an operation that fails after such answers says which setting raises the limit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "base/ExchangeLog.h"
#include "link/CommandTable.h"
#include "meter/Crc32.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

using sim::FaultKind;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The meter reads nothing while the program waits for an answer; as each exchange ends it reads the
// request and answers, and the exchange's observer returns once that answer has reached the
// program's side of the line, unread.
class LateMeter : public ExchangeObserver {
public:
    LateMeter(sim::PtySimulator& sim, int lateAnswers) : sim_(sim), left_(lateAnswers) { sim_.PauseReading(true); }
    void Logged(const LoggedBytes& logged) override {
        Seen.push_back(std::string(logged.Request ? "sent " : "received ") + LogBytesText(logged.Bytes, logged.Mask));
    }
    // The next answers come late again.
    void AnswerLate(int answers) {
        left_ = answers;
        sim_.PauseReading(true);
    }
    void Ended(const ExchangeResult&) override {
        if (left_ == 0) return;
        AnswerNow();
        // The last late answer given, the meter answers in time again.
        if (--left_ > 0) sim_.PauseReading(true);
    }
    std::vector<std::string> Seen;

private:
    void AnswerNow() {
        const std::uint64_t handled = sim_.RequestsHandled(), written = sim_.Counts().BytesOut;
        sim_.PauseReading(false);
        const auto delivered = [&] {
            return sim_.RequestsHandled() > handled && sim_.UnreadByProgram() == sim_.Counts().BytesOut - written;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!delivered() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(delivered()) << "the meter's answer did not arrive";
    }
    sim::PtySimulator& sim_;
    int left_;
};

// The log's lines from the first request on, each as its label and bytes ("" for an empty line).
std::vector<std::string> Shape(const std::vector<std::string>& lines) {
    std::vector<std::string> shape;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        shape.push_back(l.empty() ? "" : l.substr(l.find('\t') + 1));
    }
    return shape;
}

// Short: the meter is held from answering in time however long the limit.
constexpr int LimitMs = 100;

class LateAnswerTest : public SimFixture {
protected:
    ExchangeResult Check() {
        Challenge challenge{};
        Cardinal serial = 0;
        return session->Commands.CheckCounter(MeterTarget{}, 1, challenge, serial);
    }
};

constexpr char CheckRequest[] = "Запрос:\tF7 50 00 00 00 00 00 01 83 CB 01 8C ";
constexpr char CheckAnswer[] = "Ответ:\tF7 A0 D8 EF 2F 00 00 ";

// What came after the limit is logged as received whether or not it holds the answer; only a whole
// answer to the request (or the meter's refusal of it) counts as a late one.
TEST_F(LateAnswerTest, BytesAfterTheLimitAreLoggedBeforeThePurgeAndAWholeAnswerCounts) {
    const struct {
        const char* Name;
        std::optional<sim::Fault> F;
        const char* Received;  // the start of the late bytes
        int Late;
    } cases[] = {
        {"answer", std::nullopt, "F7 A0 D8 EF 2F 00 00 ", 1},
        {"refusal", sim::Fault{FaultKind::ErrorCode, 0x0400}, "F7 A0 D8 EF 2F 00 80 00 00 04 83 ", 1},
        {"another command's answer", sim::Fault{FaultKind::OtherCode}, "F7 A0 D8 EF 2F 00 01 ", 0},
        {"half an answer", sim::Fault{FaultKind::Cut}, "F7 A0 D8 EF ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        faults.clear();
        if (c.F) faults.emplace_back(Cmd::CheckCounter, 1, *c.F);
        StartSim();
        session->Settings.MaxTimeout = LimitMs;
        LateMeter meter(*simulator, 1);
        session->Link.SetObserver(&meter);
        EXPECT_EQ(Check().Outcome, ExchangeOutcome::NoAnswer);
        EXPECT_TRUE(Check()) << "the second request is answered in time";
        EXPECT_EQ(session->Link.Late().Count, c.Late);
        const auto shape = Shape(LogLines());
        ASSERT_EQ(shape.size(), 5u) << ::testing::PrintToString(shape);
        EXPECT_THAT(shape[0], HasSubstr(CheckRequest));
        EXPECT_EQ(shape[1], "") << "the second exchange begins";
        EXPECT_THAT(shape[2], HasSubstr(std::string("Ответ:\t") + c.Received)) << "the late bytes, before the purge";
        EXPECT_THAT(shape[3], HasSubstr(CheckRequest));
        EXPECT_THAT(shape[4], HasSubstr(CheckAnswer));
        ASSERT_EQ(meter.Seen.size(), 4u) << "the observer sees the late bytes as received bytes";
        EXPECT_THAT(meter.Seen[1], HasSubstr(std::string("received ") + c.Received));
        session->Link.SetObserver(nullptr);
        TearDown();
        session.reset();
        simulator.reset();
        std::filesystem::remove(dir.File("lumenor.log"));
    }
}

// The last try's answer is still in the port when the operation closes it: taken then, in a group
// of its own, and counted; a new operation counts afresh. A log that cannot be written then does
// not keep the port open.
TEST_F(LateAnswerTest, AnswerLeftInThePortIsLoggedAtTheClose) {
    StartSim();
    session->Settings.MaxTimeout = LimitMs;
    LateMeter meter(*simulator, 1);
    session->Link.SetObserver(&meter);
    EXPECT_FALSE(Check());
    session->Link.Stop();
    EXPECT_EQ(session->Link.Late().Count, 1);
    EXPECT_EQ(session->Link.Late().Code, Cmd::CheckCounter);
    EXPECT_EQ(session->Link.Late().LimitMs, LimitMs);
    const auto shape = Shape(LogLines());
    ASSERT_EQ(shape.size(), 3u) << ::testing::PrintToString(shape);
    EXPECT_THAT(shape[0], HasSubstr(CheckRequest));
    EXPECT_EQ(shape[1], "");
    EXPECT_THAT(shape[2], HasSubstr(CheckAnswer));
    session->Link.ForgetLateAnswers();
    EXPECT_EQ(session->Link.Late().Count, 0);

    // The close runs as an operation unwinds: a log that can no longer be written costs the late
    // bytes, never the close.
    ASSERT_TRUE(session->Link.Start());
    meter.AnswerLate(1);
    EXPECT_FALSE(Check());
    std::filesystem::remove(dir.File("lumenor.log"));
    std::filesystem::create_directory(dir.File("lumenor.log"));
    EXPECT_NO_THROW(session->Link.Stop());
    EXPECT_FALSE(session->Link.IsOpen());
}

// An echo of a request that carries the access code, among the late bytes: masked as in an answer
// line. The code's bytes never show.
TEST_F(LateAnswerTest, EchoAmongTheLateBytesIsMaskedLikeTheRequest) {
    Fault(Cmd::OpenCounter, 0, FaultKind::Echo);
    StartSim();
    session->Settings.MaxTimeout = LimitMs;
    const MeterTarget me = MeterTarget::BySerial(3141592);
    Challenge challenge{};
    Cardinal serial = 0;
    ASSERT_TRUE(session->Commands.CheckCounter(me, 1, challenge, serial));
    const Cardinal code = GetAccessCode(challenge, session->Password);
    LateMeter meter(*simulator, 1);
    session->Link.SetObserver(&meter);
    Byte granted = 0;
    EXPECT_FALSE(session->Commands.OpenCounter(me, 1, code, granted));
    session->Link.Stop();
    EXPECT_EQ(session->Link.Late().Count, 1);
    const auto lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    const std::string request = lines[lines.size() - 3], late = lines.back();
    ASSERT_THAT(request, HasSubstr("\tЗапрос:\tF7 50 D8 EF 2F 00 02 01 ** ** ** ** 83 ** ** 8C "));
    EXPECT_THAT(late, HasSubstr("\tОтвет:\tF7 50 D8 EF 2F 00 02 01 ** ** ** ** 83 ** ** 8C F7 A0 "));
    EXPECT_THAT(meter.Seen.back(), HasSubstr("received F7 50 D8 EF 2F 00 02 01 ** ** ** ** 83 ** ** 8C F7 A0 "));
}

// Every try's answer comes late: the operation fails, and the note names the limit, how many answers
// came late and where the limit is set, as the front end lets the person set it.
TEST_F(LateAnswerTest, FailedOperationNotesTheLateAnswersAndTheSetting) {
    const struct {
        const char* Name;
        Session::LimitHints Hints;
        int LateAnswers;
        std::vector<std::string> Says, DoesNotSay;
    } cases[] = {
        {"command line", {"--timeout MS", "--erase-timeout MS", false}, 2,
         {"предела ожидания ответа 100 мс", "поздних ответов: 2", "--timeout MS или ключ Timeout в разделе [Settings]"},
         {"правьте"}},
        {"window", {}, 2, {"ключ Timeout в разделе [Settings] файла настроек", "правьте его, когда она закрыта"},
         {"--timeout"}},
        {"meter silent", {}, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        faults.clear();
        if (c.LateAnswers == 0) Fault(Cmd::CheckCounter, 0, FaultKind::Silent);
        StartSim(sim::DefaultState(), false);
        session->Settings.MaxTimeout = LimitMs;
        session->Settings.MaxTries = 2;
        session->Limits = c.Hints;
        LateMeter meter(*simulator, 2);
        session->Link.SetObserver(&meter);
        ui.Notes.clear();
        Cardinal serial = 0;
        EXPECT_FALSE(session->CheckOnly(serial));
        if (c.LateAnswers == 0) {
            EXPECT_THAT(ui.Notes, IsEmpty());
        } else {
            ASSERT_EQ(ui.Notes.size(), 1u);
            EXPECT_THAT(ui.Notes[0], HasSubstr(session->Files.IniName));
            for (const std::string& s : c.Says) EXPECT_THAT(ui.Notes[0], HasSubstr(s));
            for (const std::string& s : c.DoesNotSay) EXPECT_THAT(ui.Notes[0], Not(HasSubstr(s)));
        }
        session->Link.SetObserver(nullptr);
        TearDown();
        session.reset();
        simulator.reset();
    }
}

// Late answers before one that came in time: the operation succeeds and says nothing of them.
TEST_F(LateAnswerTest, SucceedingOperationSaysNothingOfEarlierLateAnswers) {
    StartSim(sim::DefaultState(), false);
    session->Settings.MaxTimeout = LimitMs;
    session->Settings.MaxTries = 3;
    LateMeter meter(*simulator, 2);
    session->Link.SetObserver(&meter);
    Cardinal serial = 0;
    EXPECT_TRUE(session->CheckOnly(serial));
    EXPECT_EQ(serial, 3141592u);
    EXPECT_THAT(ui.Notes, IsEmpty());
}

}  // namespace
}  // namespace lumenor::test
