// The monitor's running reading: rows paired and timed, retries told from echoes, time-outs found
// afterwards, frames heard in pieces put back together, and the rows as the command line prints them.
#include <gtest/gtest.h>

#include "link/CommandTable.h"
#include "monitor/MonitorFeed.h"
#include "core/monitor/MonitorFrames.h"

namespace lumenor::test {
namespace {

// Drives one MonitorFeed per test with frames at known times and checks the rows, the counters and
// the list of unanswered requests. Frames of this program come in through Take as Sent or
// Received, and Ended closes each exchange; a heard line comes in as Line, with no such ending,
// and Flush gives out what is left. Output is added to the same FeedOutput call after call, so a
// row's place in it shows the order of events. Seen cuts a row down to what the pairing decides,
// which lets a whole run be compared at once.
constexpr std::uint32_t Serial = 1234;
// The 7 ms make the printed stamps show their leading zeros: T0 ends in 05.007, and an answer 35
// ms later in 05.042.
const TDateTime T0 = EncodeDateTime(2026, 12, 16, 9, 30, 5, 7);

TDateTime At(int ms) { return T0 + ms / MSecsPerDay; }

Bytes Request() { return Wire(KindSerial, Serial, Cmd::ReadGroupAddressCounter, {}); }
Bytes Answer() { return Wire(KindAnswer, Serial, Cmd::ReadGroupAddressCounter, BytesOf("02 01")); }
Bytes ErrorAnswer() { return Wire(KindAnswer, Serial, 0x80 | Cmd::ReadGroupAddressCounter, BytesOf("01 00")); }
Bytes Damaged(Bytes frame) {
    // The low checksum byte, third from the end. The frame is taken by value, so the caller's copy
    // stays sound.
    frame[frame.size() - 3] ^= 0x01;
    return frame;
}

struct Seen {
    FrameDirection Direction;
    FrameStatus Status;
    // Empty for a row that has no answer time, which is different from an answer after 0 ms.
    std::optional<int> AnswerMs;
    bool Retry;
};

std::vector<Seen> SeenOf(const FeedOutput& out) {
    std::vector<Seen> seen;
    for (const MonitorRow& r : out.Rows) seen.push_back({r.Frame.Direction, r.Frame.Status, r.AnswerMs, r.Retry});
    return seen;
}

// EXPECT_EQ on vectors of Seen needs this operator, and a field added to Seen has to be added here
// too, or differences in it would pass unnoticed.
bool operator==(const Seen& a, const Seen& b) {
    return a.Direction == b.Direction && a.Status == b.Status && a.AnswerMs == b.AnswerMs && a.Retry == b.Retry;
}

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Seen. It makes a
// failed comparison readable; a missing answer time prints as -1.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << DirectionWord(s.Direction) << "/" << StatusWord(s.Status) << "/" << (s.AnswerMs ? *s.AnswerMs : -1)
        << (s.Retry ? "/retry" : "");
}

using D = FrameDirection;
using S = FrameStatus;

TEST(MonitorFeed, ExchangesOfThisProgramArePairedCountedAndTheirTimeOutsFound) {
    MonitorFeed feed;
    FeedOutput out;
    feed.Take(LineSide::Sent, Request(), {}, At(0), out);
    feed.Take(LineSide::Received, Answer(), {}, At(35), out);
    feed.Ended(ExchangeOutcome::Done, out);
    // No answer: the exchange's end tells it, and the request is sent once more.
    feed.Take(LineSide::Sent, Request(), {}, At(100), out);
    feed.Ended(ExchangeOutcome::NoAnswer, out);
    // A retry, because the same request at 100 ended without an answer. The one at 500 is not,
    // since the exchange before it was done, and the one at 800 is again, after a damaged answer.
    feed.Take(LineSide::Sent, Request(), {}, At(400), out);
    // An adapter that echoes: the request comes back before the answer.
    feed.Take(LineSide::Received, Join(Request(), Answer()), {}, At(430), out);
    feed.Ended(ExchangeOutcome::Done, out);
    feed.Take(LineSide::Sent, Request(), {}, At(500), out);
    feed.Take(LineSide::Received, Damaged(Answer()), {}, At(520), out);
    feed.Ended(ExchangeOutcome::NoAnswer, out);
    feed.Take(LineSide::Sent, Request(), {}, At(800), out);
    feed.Take(LineSide::Received, ErrorAnswer(), {}, At(810), out);
    feed.Ended(ExchangeOutcome::DeviceError, out);

    EXPECT_EQ(SeenOf(out), (std::vector<Seen>{
                               {D::Request, S::Ok, {}, false},
                               {D::Answer, S::Ok, 35, false},
                               {D::Request, S::Ok, {}, false},
                               {D::Request, S::Ok, {}, true},
                               {D::Request, S::Echo, {}, false},
                               {D::Answer, S::Ok, 30, false},
                               {D::Request, S::Ok, {}, false},
                               {D::Answer, S::Checksum, 20, false},
                               {D::Request, S::Ok, {}, true},
                               {D::Answer, S::Error, 10, false},
                           }));
    // The number is the row's place counted from 0: row 2 is the request sent at 100. The exchange
    // with the damaged answer ends in NoAnswer as well, yet is not listed.
    EXPECT_EQ(out.Unanswered, (std::vector<std::uint64_t>{2})) << "a damaged answer is no time-out";
    // Cell 6 is the "fields" column of CsvHeader().
    EXPECT_EQ(RowCells(out.Rows[3], RowFormat::Csv)[6], "повтор") << "a printed row tells it was sent again";
    const MonitorCounters& c = feed.Counters();
    EXPECT_EQ(c.Requests, 5);
    // The damaged answer and the error answer count as answers too, beside the two sound ones.
    EXPECT_EQ(c.Answers, 4);
    EXPECT_EQ(c.TimeOuts, 1);
    EXPECT_EQ(c.ChecksumErrors, 1);
    EXPECT_EQ(c.Retries, 2);
    EXPECT_EQ(c.DeviceErrors, 1);
}

TEST(MonitorFeed, AHeardLineIsPutTogetherAcrossReads) {
    MonitorFeed feed;
    FeedOutput out;
    const Bytes request = Request(), answer = Answer();
    const auto split = [](const Bytes& b, std::size_t at) {
        return std::pair(Bytes(b.begin(), b.begin() + at), Bytes(b.begin() + at, b.end()));
    };
    const auto [r1, r2] = split(request, 5);
    const auto [a1, a2] = split(answer, 1);  // the start byte alone, then the rest
    feed.Take(LineSide::Line, Join(BytesOf("00 13"), r1), {}, At(0), out);
    feed.Take(LineSide::Line, r2, {}, At(3), out);
    EXPECT_EQ(out.Rows.size(), 2u) << "noise, then the request once whole";
    feed.Take(LineSide::Line, a1, {}, At(40), out);
    EXPECT_TRUE(feed.Holding());
    feed.Take(LineSide::Line, a2, {}, At(42), out);
    // Nobody answers the next request; the master tries again, then gives up mid-frame.
    feed.Take(LineSide::Line, request, {}, At(100), out);
    feed.Take(LineSide::Line, request, {}, At(400), out);
    feed.Take(LineSide::Line, Bytes(answer.begin(), answer.end() - 4), {}, At(430), out);
    feed.Flush(out);

    EXPECT_EQ(SeenOf(out), (std::vector<Seen>{
                               {D::Noise, S::Ok, {}, false},
                               {D::Request, S::Ok, {}, false},
                               {D::Answer, S::Ok, 39, false},  // from the request's last byte to its own
                               {D::Request, S::Ok, {}, false},
                               {D::Request, S::Ok, {}, true},
                               {D::Answer, S::Cut, 30, false},
                           }));
    EXPECT_EQ(out.Rows[1].Time, At(0)) << "a frame's time is when its first byte went by";
    EXPECT_EQ(out.Rows[1].Frame.Bytes, request);
    EXPECT_EQ(out.Rows[2].Frame.Bytes, answer);
    EXPECT_EQ(out.Unanswered, (std::vector<std::uint64_t>{3}));
    EXPECT_FALSE(feed.Holding());
}

TEST(MonitorFeed, EndlessFrameIsNotHeldForever) {
    MonitorFeed feed;
    FeedOutput out;
    const Bytes start = BytesOf("F7 50");
    feed.Take(LineSide::Line, start, {}, At(0), out);
    // 40 stretches of 50 bytes without an end byte, 2002 bytes in all with the start. The feed has
    // to let go of some of them before Flush is called.
    for (int i = 0; i < 40; ++i) feed.Take(LineSide::Line, Repeat(BytesOf("11"), 50), {}, At(i + 1), out);
    EXPECT_FALSE(out.Rows.empty());
    // Counted before Flush, so that all - given is what the feed still held. At most 1100 of the
    // 2002 bytes may be held, so at least 902 must have come out by themselves.
    std::size_t given = 0;
    for (const MonitorRow& r : out.Rows) given += r.Frame.Bytes.size();
    feed.Flush(out);
    std::size_t all = 0;
    for (const MonitorRow& r : out.Rows) all += r.Frame.Bytes.size();
    EXPECT_EQ(all, 2u + 40 * 50) << "no byte lost or doubled";
    EXPECT_LE(all - given, 1100u);
}

TEST(MonitorRows, AsTheCommandLinePrintsThem) {
    MonitorFeed feed;
    FeedOutput out;
    feed.Take(LineSide::Sent, Request(), {}, At(0), out);
    feed.Take(LineSide::Received, Answer(), {}, At(35), out);
    feed.Take(LineSide::Received, BytesOf("00 FF"), {}, At(36), out);
    ASSERT_EQ(out.Rows.size(), 3u);
    const std::string title = "Считать групповой адрес счетчика электроэнергии";
    // The data 02 01 is read low byte first: 2 + 1 * 256 = 258. The answer time goes in front of
    // the fields, in the same column.
    EXPECT_EQ(TextLine(out.Rows[1]), "2026-12-16T09:30:05.042\tanswer\t1234\t" + CodeText(out.Rows[1].Frame) +
                                         "\t" + title + "\tчерез 35 мс; Групповой адрес: 258\tok\t" +
                                         HexText(out.Rows[1].Frame));
    // The cell numbers used below follow this order: 2 is kind, 4 is code and 8 is hex.
    EXPECT_EQ(CsvHeader(), (std::vector<std::string>{"time", "direction", "kind", "address", "code", "title", "fields",
                                                     "status", "hex"}));
    const std::vector<std::string> request = RowCells(out.Rows[0], RowFormat::Csv);
    EXPECT_EQ(request[0], "2026-12-16T09:30:05.007");
    EXPECT_EQ(request[1], "request");
    EXPECT_EQ(request[2], "50");
    EXPECT_EQ(request[3], "1234");
    EXPECT_EQ(request[4], CodeText(out.Rows[0].Frame));
    EXPECT_EQ(request[4].size(), 2u);
    EXPECT_EQ(request[8].substr(0, 5), "F7 50");
    const std::vector<std::string> noise = RowCells(out.Rows[2], RowFormat::Csv);
    EXPECT_EQ(noise[1], "noise");
    // Joining the three cells checks in one go that all of them are empty.
    EXPECT_EQ(noise[2] + noise[3] + noise[4], "") << "noise has no kind, address or code";
    EXPECT_EQ(noise[8], "00 FF");
    // Noise counts as a failure although it carries no fault of a frame; a sound answer does not.
    EXPECT_TRUE(IsFailure(out.Rows[2]));
    EXPECT_FALSE(IsFailure(out.Rows[1]));
}

}  // namespace
}  // namespace lumenor::test
