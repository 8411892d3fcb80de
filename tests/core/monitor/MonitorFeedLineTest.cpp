// A line heard by a listener comes in stretches that cut frames anywhere: a frame still coming is
// held back and given out whole, at the time of its first byte, once the rest came; the line going
// quiet gives out what is held as it is.
#include <gtest/gtest.h>

#include "core/monitor/MonitorFrames.h"
#include "link/CommandTable.h"
#include "monitor/MonitorFeed.h"

namespace lumenor::test {
namespace {

// Feeds a MonitorFeed the bytes of a heard line in stretches 10 ms apart and compares the rows
// that come out. A table gives the stretches, whether the line goes quiet at the end, and the rows
// expected. A frame cut between stretches stays in the feed, as Holding() tells, until its rest
// arrives or Flush gives it out. All rows gather in one FeedOutput, so their order is checked too.
constexpr std::uint32_t Serial = 1234;

struct Expected {
    FrameDirection Direction;
    FrameStatus Status;
    int Stretch;  // the stretch whose time the row has
    std::string Hex;
};

TEST(MonitorFeedLine, FramesSplitAcrossStretchesComeOutWhole) {
    const Bytes request = Wire(KindSerial, Serial, Cmd::ReadGroupAddressCounter, {});
    const Bytes answer = Wire(KindAnswer, Serial, Cmd::ReadGroupAddressCounter, BytesOf("02 01"));
    // Takes the bytes from the first index up to, but not including, the second, so part(answer,
    // 0, half) and part(answer, half, size) make up the answer again.
    const auto part = [](const Bytes& b, std::size_t from, std::size_t to) {
        return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
    };
    const std::size_t half = answer.size() / 2;
    const FrameDirection Req = FrameDirection::Request, Ans = FrameDirection::Answer, Noise = FrameDirection::Noise;
    const FrameStatus Ok = FrameStatus::Ok, Cut = FrameStatus::Cut;
    // flush does two jobs: it says that a frame must still be held after the last stretch, and
    // that Flush is then called. Noise ahead of an unfinished frame gets its own row, and the
    // frame keeps the time of the stretch that brought its F7, even when that byte came alone.
    const struct {
        const char* what;
        std::vector<Bytes> stretches;
        bool flush;
        std::vector<Expected> rows;
    } cases[] = {
        {"whole frames", {Join(request, answer)}, false, {{Req, Ok, 0, HexOf(request)}, {Ans, Ok, 0, HexOf(answer)}}},
        {"answer in two stretches",
         {request, part(answer, 0, half), part(answer, half, answer.size())},
         false,
         {{Req, Ok, 0, HexOf(request)}, {Ans, Ok, 1, HexOf(answer)}}},
        {"byte by byte", {}, false, {{Ans, Ok, 0, HexOf(answer)}}},
        {"start byte alone at the end", {BytesOf("00 F7"), part(answer, 1, answer.size())}, false,
         {{Noise, Ok, 0, "00"}, {Ans, Ok, 0, HexOf(answer)}}},
        {"noise before a frame still coming", {Join(BytesOf("11 22"), part(answer, 0, half)),
                                                part(answer, half, answer.size())},
         false,
         {{Noise, Ok, 0, "11 22"}, {Ans, Ok, 0, HexOf(answer)}}},
        {"the line goes quiet mid-frame", {request, part(answer, 0, half)}, true,
         {{Req, Ok, 0, HexOf(request)}, {Ans, Cut, 1, HexOf(part(answer, 0, half))}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Bytes> stretches = c.stretches;
        // An empty list stands for the byte-by-byte case, filled in here with one stretch for each
        // byte of the answer.
        if (stretches.empty())
            for (const std::uint8_t b : answer) stretches.push_back({b});
        const TDateTime t0 = EncodeDateTime(2024, 3, 5, 10, 0, 0);
        MonitorFeed feed;
        FeedOutput out;
        for (std::size_t i = 0; i < stretches.size(); ++i)
            feed.Take(LineSide::Line, stretches[i], {}, t0 + static_cast<double>(i) * 10 / MSecsPerDay, out);
        // A case without a flush must leave nothing behind, or a finished frame would be stuck in
        // the feed.
        EXPECT_EQ(feed.Holding(), c.flush);
        if (c.flush) feed.Flush(out);
        EXPECT_FALSE(feed.Holding());
        ASSERT_EQ(out.Rows.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i);
            const MonitorRow& row = out.Rows[i];
            EXPECT_EQ(row.Frame.Direction, c.rows[i].Direction);
            // Status is not compared for noise; the Ok in those table rows just fills the field.
            if (row.Frame.Direction != FrameDirection::Noise) {
                EXPECT_EQ(row.Frame.Status, c.rows[i].Status);
            }
            EXPECT_EQ(HexOf(row.Frame.Bytes), c.rows[i].Hex);
            // Stretch 1 means t0 + 10 ms. Comparing the printed times avoids trouble with rounding
            // in the floating day count.
            EXPECT_EQ(TimeText(row.Time), TimeText(t0 + c.rows[i].Stretch * 10 / MSecsPerDay));
        }
    }
}

}  // namespace
}  // namespace lumenor::test
