// The link over a line handed in rather than made from the settings: it opens that line for each
// operation, says what the line says when it fails, and keeps bytes that come after an answer for
// the log until the next request's purge.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"
#include "link/FrameCodec.h"
#include "link/Line.h"
#include "link/MeterLink.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

// A meter behind a line that answers every request at once, with extra bytes after the answer
// when told; it can refuse to open or stop taking requests.
struct ScriptedLine final : Line {
    bool Open(const LineWait&) override {
        lastError_ = Opens ? "" : "far end: refused";
        open_ = Opens;
        lost_ = false;
        return Opens;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    void Discard() override { incoming_.clear(); }
    std::optional<TimePoint> Send(std::span<const std::uint8_t> request, int, const LineWait&) override {
        if (Stuck) {
            lost_ = true;
            return std::nullopt;
        }
        Requests.emplace_back(request.begin(), request.end());
        // Raw bytes shorter than a frame carry no command to answer.
        if (Silent || request.size() <= CommandPos) return std::chrono::steady_clock::now();
        std::vector<std::uint8_t> answer;
        CheckOutBuffer(BuildPlainFrame(KindAnswer, 0, request[CommandPos], {}), 0, answer);
        incoming_.insert(incoming_.end(), answer.begin(), answer.end());
        incoming_.insert(incoming_.end(), After.begin(), After.end());
        return std::chrono::steady_clock::now();
    }
    bool Take(std::vector<std::uint8_t>& into, std::size_t most) override {
        for (; most > 0 && !incoming_.empty(); --most, incoming_.pop_front()) into.push_back(incoming_.front());
        return open_;
    }
    void WaitForInput(int, int) override {}
    bool Lost() const override { return lost_; }
    std::string LostReason() const override { return "far end: gone"; }
    PortResult Result() const override { return Opens ? PortResult::Ok : PortResult::Failed; }
    const std::string& LastError() const override { return lastError_; }
    LineTiming Timing() const override { return {}; }

    bool Opens = true;
    bool Stuck = false;
    bool Silent = false;  // takes requests, answers none
    std::vector<std::uint8_t> After;
    std::vector<std::vector<std::uint8_t>> Requests;

private:
    bool open_ = false;
    bool lost_ = false;
    std::string lastError_;
    std::deque<std::uint8_t> incoming_;
};

class HandedLine : public ::testing::Test {
protected:
    HandedLine() {
        settings_.ComPort = 3;
        auto line = std::make_unique<ScriptedLine>();
        line_ = line.get();
        link_.UseLine(std::move(line));
    }
    ExchangeResult Exchange(std::uint8_t code) {
        Answer answer;
        return link_.Exchange(ExchangeRequest{code, {}, MeterTarget{}, 50}, answer);
    }
    // The log's lines by their labels; a line of the lone byte 55 with it.
    std::vector<std::string> LoggedLines() const {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            const auto label = line.find('\t');
            if (label == std::string::npos) continue;
            const auto bytes = line.find('\t', label + 1);
            const std::string text = line.substr(label + 1, bytes - label - 1);
            lines.push_back(line.compare(bytes + 1, 3, "55 ") == 0 ? text + " 55" : text);
        }
        return lines;
    }

    TempDir dir_;
    std::string log_ = dir_.File("lumenor.log");
    LineSettings settings_;
    RecordingUi ui_;
    MeterLink link_{settings_, ui_, log_};
    ScriptedLine* line_ = nullptr;
};

TEST_F(HandedLine, BytesAfterAnAnswerAreLoggedBeforeTheNextRequest) {
    line_->After = {0x55};
    ASSERT_TRUE(link_.Start());
    EXPECT_TRUE(Exchange(0x01));
    EXPECT_TRUE(Exchange(0x02));
    link_.Stop();
    ASSERT_EQ(line_->Requests.size(), 2u);
    const std::vector<std::string> expected = {"Запрос:", "Ответ:", "Ответ: 55", "Запрос:", "Ответ:", "Ответ: 55"};
    EXPECT_EQ(LoggedLines(), expected);
}

TEST_F(HandedLine, ALineThatWillNotOpenGetsThePortsBoxAndItsOwnWords) {
    line_->Opens = false;
    EXPECT_FALSE(ReportStart(ui_, link_.Start()));
    EXPECT_EQ(ui_.Boxes(), (std::vector<std::string>{"error: Ошибка инициализации порта COM3"}));
    EXPECT_EQ(ui_.Notes, (std::vector<std::string>{"far end: refused"}));
    line_->Opens = true;
    EXPECT_TRUE(link_.Start()) << "the same line opens again for the next operation";
}

// Start only says why the line did not open; telling the person is for whoever called it.
TEST_F(HandedLine, StartSaysWhyItDidNotOpenAndShowsNothing) {
    settings_.ComPort = 0;
    const StartResult none = link_.Start();
    EXPECT_EQ(none.Outcome, StartOutcome::NoPort);

    settings_.ComPort = 3;
    link_.SetLogName(dir_.Path().string());
    const StartResult refused = link_.Start();
    EXPECT_EQ(refused.Outcome, StartOutcome::LogRefused);
    EXPECT_EQ(refused.Reason, "Файл журнала " + dir_.Path().string() + " не открыт: это не обычный файл");
    EXPECT_FALSE(line_->IsOpen()) << "a refused log opens no line";

    link_.SetLogName(log_);
    line_->Opens = false;
    const StartResult closed = link_.Start();
    EXPECT_EQ(closed.Outcome, StartOutcome::LineNotOpened);
    EXPECT_EQ(closed.Port, "COM3");
    EXPECT_EQ(closed.Reason, "far end: refused");

    EXPECT_TRUE(ui_.Events.empty());
    EXPECT_TRUE(ui_.Notes.empty());
    line_->Opens = true;
    EXPECT_EQ(link_.Start().Outcome, StartOutcome::Open);
}

TEST_F(HandedLine, ALineThatStopsTakingRequestsIsLostWithItsReason) {
    ASSERT_TRUE(link_.Start());
    line_->Stuck = true;
    const ExchangeResult lost = Exchange(0x01);
    EXPECT_EQ(lost.Outcome, ExchangeOutcome::PortLost);
    EXPECT_EQ(lost.LostReason, "far end: gone");
    EXPECT_TRUE(link_.PortLost());
    EXPECT_EQ(link_.LostPortNote(), "far end: gone");
    EXPECT_EQ(Exchange(0x02).Outcome, ExchangeOutcome::NoPort) << "nothing more is sent over a lost line";
}

// Sends that nobody answers say how they ended as well; what the person is told of a lost port is
// for the session, and the wait dialog's button is the person's alone.
TEST_F(HandedLine, GroupAndRawSendsSayHowTheyEnded) {
    const std::uint8_t raw[] = {0x55, 0x55};
    EXPECT_EQ(link_.SendGroup(258, 0x42, {}).Outcome, ExchangeOutcome::NoPort) << "no port open yet";
    ASSERT_TRUE(link_.Start());
    EXPECT_EQ(link_.SendGroup(258, 0x42, {}).Outcome, ExchangeOutcome::Done);
    EXPECT_EQ(link_.SendRaw(raw).Outcome, ExchangeOutcome::Done);
    line_->Stuck = true;
    const ExchangeResult lost = link_.SendGroup(258, 0x44, {});
    EXPECT_EQ(lost.Outcome, ExchangeOutcome::PortLost);
    EXPECT_EQ(lost.Code, 0x44);
    EXPECT_EQ(lost.LostReason, "far end: gone");
    EXPECT_EQ(link_.SendRaw(raw).Outcome, ExchangeOutcome::NoPort) << "nothing more is sent over a lost line";
    EXPECT_FALSE(ui_.Cancelled());
    EXPECT_TRUE(ui_.Notes.empty());
    EXPECT_EQ(line_->Requests.size(), 2u);
}

// The wait for an answer looks at the hook it was given, never at the user interface itself.
struct ScriptedWait final : ExchangeWait {
    bool KeepWaiting() override { return !cancelled; }
    bool Progress(int percent) override {
        seen.push_back(percent);
        cancelled = seen.size() == 3;
        return !cancelled;
    }
    bool Cancelled() const override { return cancelled; }
    std::vector<int> seen;
    bool cancelled = false;
};

TEST_F(HandedLine, TheWaitForAnAnswerGoesThroughItsHook) {
    ScriptedWait wait;
    link_.SetWait(wait);
    ui_.StartWaitDialog("Проверить счетчик...");
    ASSERT_TRUE(link_.Start());
    line_->Silent = true;
    Answer answer;
    const ExchangeResult result = link_.Exchange(ExchangeRequest{0x01, {}, MeterTarget{}, 60000}, answer);
    EXPECT_EQ(result.Outcome, ExchangeOutcome::Cancelled);
    EXPECT_EQ(wait.seen.size(), 3u) << "the wait ends at the look that saw the button";
    EXPECT_TRUE(ui_.Progress.empty()) << "the link draws no progress of its own";
}

}  // namespace
}  // namespace lumenor::test
