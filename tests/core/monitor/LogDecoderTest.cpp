// An exchange log decoded into the monitor's rows: answers timed from their requests, and an
// exchange that the log shows without an answer counted as a time-out, the last one too.
#include <gtest/gtest.h>

#include "base/ExchangeLog.h"
#include "core/monitor/MonitorFrames.h"
#include "link/CommandTable.h"
#include "monitor/LogDecoder.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

constexpr std::uint32_t Serial = 1234;

// The log holds four exchanges: one answered after 120 ms, one with no answer, the same request
// again with a spoilt answer after 50 ms, and a request to another address that ends the file. A
// row comes out for each logged frame, so the missing answers show only in the counters.
TEST(LogDecoder, RowsComeInLogOrderWithAnswerTimesAndTimeOuts) {
    const Bytes request = Wire(KindSerial, Serial, Cmd::ReadGroupAddressCounter, {});
    const Bytes answer = Wire(KindAnswer, Serial, Cmd::ReadGroupAddressCounter, BytesOf("02 01"));
    Bytes spoilt = answer;
    // One flipped bit near the end leaves the start and end bytes as they were, so the answer is
    // still taken as one frame and told as a checksum error.
    spoilt[spoilt.size() - 3] ^= 0x01;
    const Bytes other = Wire(KindSerial, 4321, Cmd::ReadGroupAddressCounter, {});
    const TDateTime t = EncodeDateTime(2024, 3, 5, 10, 0, 0);
    // TDateTime counts days, so milliseconds are scaled down by the length of a day.
    const auto at = [t](int ms) { return t + ms / MSecsPerDay; };
    const std::string text = "\xEF\xBB\xBF" + LogLine(true, {}, {}, 0) +  //
                             LogLine(false, "Запрос:", request, at(0)) + LogLine(false, "Ответ:", answer, at(120)) +
                             LogLine(true, {}, {}, 0) + LogLine(false, "Запрос:", request, at(1000)) +  // unanswered
                             LogLine(true, {}, {}, 0) + LogLine(false, "Запрос:", request, at(3000)) +
                             LogLine(false, "Ответ:", spoilt, at(3050)) +  //
                             LogLine(true, {}, {}, 0) + LogLine(false, "Запрос:", other, at(4000));  // the last
    TempDir dir;
    WriteFile(dir.File("a.log"), text);

    MonitorFeed feed;
    std::vector<MonitorRow> rows;
    LogReadCounts counts;
    std::string error;
    ASSERT_TRUE(DecodeExchangeLog(dir.File("a.log"), feed, [&](const MonitorRow& r) { rows.push_back(r); }, counts,
                                  error))
        << error;
    // Has to end the test on a mismatch: the loop indexes directions by row, and the checks after
    // it reach up to rows[4].
    ASSERT_EQ(rows.size(), 6u);
    const FrameDirection R = FrameDirection::Request, A = FrameDirection::Answer;
    const FrameDirection directions[] = {R, A, R, R, A, R};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Frame.Direction, directions[i]);
        EXPECT_EQ(rows[i].Frame.Title, "Считать групповой адрес счетчика электроэнергии");
    }
    EXPECT_EQ(TimeText(rows[0].Time), "10:00:00.000");
    EXPECT_EQ(rows[1].AnswerMs, 120);
    EXPECT_EQ(rows[1].Frame.Status, FrameStatus::Ok);
    // Repeats the request at 1000 ms, which got no answer. That one is no retry itself, though its
    // bytes equal the first request's, because the first was answered.
    EXPECT_TRUE(rows[3].Retry);
    EXPECT_EQ(rows[4].Frame.Status, FrameStatus::Checksum);
    EXPECT_EQ(rows[4].AnswerMs, 50);
    const MonitorCounters& n = feed.Counters();
    EXPECT_EQ(n.Requests, 4);
    // The spoilt answer counts here as well as in ChecksumErrors, so its exchange is no time-out:
    // 4 requests less 2 answers leave 2.
    EXPECT_EQ(n.Answers, 2);
    EXPECT_EQ(n.TimeOuts, 2) << "the second exchange and the last";
    EXPECT_EQ(n.ChecksumErrors, 1);
    EXPECT_EQ(n.Retries, 1);
    EXPECT_EQ(counts.Skipped, 0u);
}

TEST(LogDecoder, AStopIsAskedOnEveryLineSkippedLinesTooAndLeavesTheLastRequestUnjudged) {
    const Bytes request = Wire(KindSerial, Serial, Cmd::ReadGroupAddressCounter, {});
    const TDateTime t = EncodeDateTime(2024, 3, 5, 10, 0, 0);
    std::string text = LogLine(true, {}, {}, 0) + LogLine(false, "Запрос:", request, t);
    for (int i = 0; i < 5000; ++i) text += "a line that is no log line\r\n";
    text += LogLine(true, {}, {}, 0) + LogLine(false, "Запрос:", request, t + 1);
    TempDir dir;
    WriteFile(dir.File("a.log"), text);

    MonitorFeed feed;
    int rows = 0;
    LogReadCounts counts;
    std::string error;
    // Reads the counts object that the decoder is filling, hence the capture by reference.
    // Equality is enough only because the question comes at every line: asked at log lines alone,
    // it would see 0, then 5000, and never stop.
    const auto stop = [&] { return counts.Skipped == 1000; };
    // A stop that was asked for is no failure: the call still returns true, and counts.Stopped
    // tells the two endings apart.
    ASSERT_TRUE(DecodeExchangeLog(dir.File("a.log"), feed, [&](const MonitorRow&) { ++rows; }, counts, error, stop))
        << error;
    EXPECT_TRUE(counts.Stopped);
    EXPECT_EQ(counts.Skipped, 1000u) << "asked before each line";
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(feed.Counters().TimeOuts, 0) << "its answer may have been in the part not read";
}

TEST(LogDecoder, AFileThatCannotBeReadGivesNoRows) {
    MonitorFeed feed;
    int rows = 0;
    LogReadCounts counts;
    std::string error;
    EXPECT_FALSE(DecodeExchangeLog("/nonexistent/lumenor.log", feed, [&](const MonitorRow&) { ++rows; }, counts,
                                   error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(rows, 0);
}

}  // namespace
}  // namespace lumenor::test
