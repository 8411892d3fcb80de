// One exchange seen three ways: in the master's exchange log (decode-log), by the window's observer
// of the link (sent and received bytes with the log's stamps), and by a listener on the line (reads
// with the times they were taken). The three tell the same answer time, the same counts, the same
// statuses, and a late answer as late.
#include <gtest/gtest.h>

#include "base/ExchangeLog.h"
#include "core/monitor/MonitorFrames.h"
#include "link/CommandTable.h"
#include "monitor/LogDecoder.h"
#include "monitor/SettledRows.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

constexpr std::uint32_t Serial = 1234;
const TDateTime T0 = EncodeDateTime(2026, 12, 16, 9, 30, 5);

TDateTime At(int ms) { return T0 + ms / MSecsPerDay; }

const Bytes Request = Wire(KindSerial, Serial, Cmd::ReadGroupAddressCounter, {});
const Bytes Answer = Wire(KindAnswer, Serial, Cmd::ReadGroupAddressCounter, BytesOf("02 01"));
const Bytes Other = Wire(KindSerial, 4321, Cmd::ReadGroupAddressCounter, {});

Bytes Part(const Bytes& b, std::size_t from, std::size_t to) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
}

// A line of the master's log: a blank line starts an exchange.
struct LogItem {
    enum { Blank, Sent, Received } What;
    Bytes Data;
    int Ms = 0;
};

struct Seen {
    std::vector<MonitorRow> Rows;
    MonitorCounters Counters;
};

Seen DecodeLog(const std::vector<LogItem>& log) {
    std::string text;
    for (const LogItem& item : log)
        text += item.What == LogItem::Blank
                    ? LogLine(true, {}, {}, 0)
                    : LogLine(false, item.What == LogItem::Sent ? "Запрос:" : "Ответ:", item.Data, At(item.Ms));
    TempDir dir;
    WriteFile(dir.File("a.log"), text);
    MonitorFeed feed;
    Seen seen;
    LogReadCounts counts;
    std::string error;
    EXPECT_TRUE(DecodeExchangeLog(dir.File("a.log"), feed, [&](const MonitorRow& r) { seen.Rows.push_back(r); },
                                  counts, error))
        << error;
    seen.Counters = feed.Counters();
    return seen;
}

// The window's observer gets what the log gets, and how each exchange ended.
Seen Observe(const std::vector<LogItem>& log, ExchangeOutcome outcome) {
    MonitorFeed feed;
    FeedOutput out;
    bool open = false;
    for (const LogItem& item : log) {
        if (item.What == LogItem::Blank && open) feed.Ended(outcome, out);
        if (item.What != LogItem::Blank)
            feed.Take(item.What == LogItem::Sent ? LineSide::Sent : LineSide::Received, item.Data, {}, At(item.Ms),
                      out);
        open = open || item.What == LogItem::Sent;
    }
    if (open) feed.Ended(outcome, out);
    for (const std::uint64_t number : out.Unanswered) out.Rows[number].Unanswered = true;
    return {out.Rows, feed.Counters()};
}

struct Read {
    int Ms;
    Bytes Data;
};

// Rows as the monitor prints them: settled, the deadlines kept between reads.
Seen Listen(const std::vector<Read>& reads, int limitMs) {
    MonitorFeed feed;
    feed.Listen({9600, limitMs});
    FeedOutput out;
    SettledRows settled;
    Seen seen;
    const RowSink print = [&](const MonitorRow& r) { seen.Rows.push_back(r); };
    const auto quietUntil = [&](TDateTime time) {
        for (auto due = feed.Deadline(); due && *due <= time; due = feed.Deadline()) feed.Expire(*due, out);
    };
    for (const Read& read : reads) {
        quietUntil(At(read.Ms));
        feed.Take(LineSide::Line, read.Data, {}, At(read.Ms), out);
        settled.Take(feed, out, print);
    }
    quietUntil(At(reads.back().Ms + 10000));
    feed.Flush(out);
    settled.Release(out, print);
    seen.Counters = feed.Counters();
    return seen;
}

std::vector<std::string> Column(const Seen& seen, int cell) {
    std::vector<std::string> cells;
    for (const MonitorRow& row : seen.Rows) cells.push_back(RowCells(row, RowFormat::Csv)[cell]);
    return cells;
}
constexpr int FieldsCell = 6, StatusCell = 7;

std::string CountsText(const MonitorCounters& n) {
    return std::to_string(n.Requests) + " " + std::to_string(n.Answers) + " " + std::to_string(n.TimeOuts) + " " +
           std::to_string(n.Retries);
}

TEST(MonitorPaths, TheAnswerTimeRunsFromTheRequestsLastByteToTheAnswersOnEveryPath) {
    // The request's last byte leaves at 1000 ms; the answer's first bytes are read at 1035, its last
    // at 1051, when the master logs it whole.
    const std::vector<LogItem> log = {{LogItem::Blank, {}}, {LogItem::Sent, Request, 1000},
                                      {LogItem::Received, Answer, 1051}};
    const std::vector<Read> heard = {{990, Part(Request, 0, 5)},
                                     {1000, Part(Request, 5, Request.size())},
                                     {1035, Part(Answer, 0, 6)},
                                     {1051, Part(Answer, 6, Answer.size())}};
    const std::string fields = "через 51 мс; Групповой адрес: 258";
    const Seen seen[] = {DecodeLog(log), Observe(log, ExchangeOutcome::Done), Listen(heard, 1500)};
    for (const Seen& s : seen) {
        EXPECT_EQ(Column(s, FieldsCell), (std::vector<std::string>{"", fields}));
        EXPECT_EQ(Column(s, StatusCell), (std::vector<std::string>{"ok", "ok"}));
        EXPECT_EQ(CountsText(s.Counters), "1 1 0 0");
    }
}

TEST(MonitorPaths, AnEchoIsNoRetryNorTimeOutAndARetryIsOne) {
    const struct {
        const char* what;
        std::vector<LogItem> log;
        std::vector<Read> heard;
        std::vector<std::string> statuses;
        std::string counts;  // requests, answers, time-outs, retries
    } cases[] = {
        {"a meter that echoes the request at once",
         {{LogItem::Blank, {}}, {LogItem::Sent, Request, 0}, {LogItem::Received, Join(Request, Answer), 60}},
         {{0, Request}, {13, Part(Request, 0, 4)}, {16, Part(Request, 4, Request.size())}, {60, Answer}},
         {"ok", "echo", "ok"},
         "1 1 0 0"},
        {"the master trying again after its time limit",
         {{LogItem::Blank, {}},
          {LogItem::Sent, Request, 0},
          {LogItem::Blank, {}},
          {LogItem::Sent, Request, 1510},
          {LogItem::Received, Answer, 1560}},
         {{0, Request}, {1510, Request}, {1560, Answer}},
         {"timeout", "ok", "ok"},
         "2 1 1 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen log = DecodeLog(c.log), line = Listen(c.heard, 1500);
        EXPECT_EQ(CountsText(log.Counters), c.counts);
        EXPECT_EQ(CountsText(line.Counters), c.counts);
        EXPECT_EQ(Column(log, StatusCell), c.statuses);
        EXPECT_EQ(Column(line, StatusCell), c.statuses);
    }
    const Bytes group = Wire(KindGroup, 258, Cmd::ReadGroupAddressCounter, {});
    const Seen echoedGroup = Listen({{0, group}, {14, group}}, 1500);
    EXPECT_EQ(Column(echoedGroup, StatusCell), (std::vector<std::string>{"ok", "echo"})) << "nobody answers a group";
    EXPECT_EQ(CountsText(echoedGroup.Counters), "1 0 0 0");
}

TEST(MonitorPaths, AnUnansweredRequestReadsTimeoutOnceItsFateIsKnown) {
    const std::vector<LogItem> log = {{LogItem::Blank, {}},
                                      {LogItem::Sent, Request, 0},
                                      {LogItem::Blank, {}},
                                      {LogItem::Sent, Other, 1500},
                                      {LogItem::Received, Wire(KindAnswer, 4321, Cmd::ReadGroupAddressCounter,
                                                               BytesOf("02 01")),
                                       1540}};
    const Seen decoded = DecodeLog(log);
    EXPECT_EQ(Column(decoded, StatusCell), (std::vector<std::string>{"timeout", "ok", "ok"}));
    ASSERT_FALSE(decoded.Rows.empty());
    EXPECT_NE(TextLine(decoded.Rows[0]).find("\ttimeout\t"), std::string::npos);
    EXPECT_EQ(StatusText(decoded.Rows[0]), "нет ответа") << "the window's words stay";

    // Heard: the next request tells it, or without one the time limit does.
    EXPECT_EQ(Column(Listen({{0, Request}, {1500, Other}}, 0), StatusCell),
              (std::vector<std::string>{"timeout", "ok"}));
    EXPECT_EQ(Column(Listen({{0, Request}}, 1500), StatusCell), std::vector<std::string>{"timeout"});
    EXPECT_EQ(Column(Observe({{LogItem::Sent, Request, 0}}, ExchangeOutcome::NoAnswer), StatusCell),
              std::vector<std::string>{"timeout"});
}

TEST(MonitorPaths, AnAnswerAfterItsRequestWasFoundUnansweredIsLate) {
    // The answer came 1600 ms after the request against a 1500 ms limit; the master's purge before
    // its next try discarded it, and logged it after the new exchange's blank line.
    const std::vector<LogItem> log = {{LogItem::Blank, {}}, {LogItem::Sent, Request, 0}, {LogItem::Blank, {}},
                                      {LogItem::Received, Answer, 1600}, {LogItem::Sent, Request, 1610}};
    const std::vector<Read> heard = {{0, Request}, {1580, Part(Answer, 0, 8)}, {1600, Part(Answer, 8, Answer.size())}};
    const std::string late = "поздний ответ через 1600 мс; Групповой адрес: 258";
    const Seen decoded = DecodeLog(log), observed = Observe(log, ExchangeOutcome::NoAnswer),
               line = Listen(heard, 1500);
    for (const Seen* s : {&decoded, &observed, &line}) {
        ASSERT_GE(s->Rows.size(), 2u);
        EXPECT_EQ(RowCells(s->Rows[1], RowFormat::Csv)[FieldsCell], late);
        EXPECT_EQ(FieldsText(s->Rows[1]), late) << "the window's fields column says it too";
        EXPECT_TRUE(IsFailure(s->Rows[1]));
        EXPECT_EQ(Column(*s, StatusCell)[0], "timeout");
    }
    EXPECT_EQ(CountsText(decoded.Counters), "2 1 2 1") << "the late answer is counted, its request a time-out";
    EXPECT_EQ(CountsText(line.Counters), "1 1 1 0");
}

}  // namespace
}  // namespace lumenor::test
