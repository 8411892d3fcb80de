// The paced line's timetable, worked out without a clock.
#include <gtest/gtest.h>

#include "LinePace.h"

namespace lumenor::sim {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

LineClock::time_point At(microseconds t) { return LineClock::time_point{} + t; }

TEST(LinePace, ByteTimeIsTenBitsAtTheLineSpeed) {
    struct Case { int baud; microseconds byte; };
    for (const Case c : {Case{9600, microseconds(1041)}, Case{2400, microseconds(4166)}, Case{0, microseconds(0)}})
        EXPECT_EQ(std::chrono::duration_cast<microseconds>(LinePace{c.baud, 0}.ByteTime()), c.byte) << c.baud;
}

// Bytes handed over at once arrive one byte time apart; a byte seen after the line went quiet
// needs only its own time.
TEST(LinePace, RequestBytesQueueOnTheLine) {
    LineSchedule line(LinePace{10000, 0});  // 1 ms a byte
    EXPECT_EQ(line.Arrived(At(milliseconds(5))), At(milliseconds(6)));
    EXPECT_EQ(line.Arrived(At(milliseconds(5))), At(milliseconds(7)));
    EXPECT_EQ(line.Arrived(At(milliseconds(5))), At(milliseconds(8)));
    EXPECT_EQ(line.Arrived(At(milliseconds(20))), At(milliseconds(21)));
}

TEST(LinePace, AnswerFollowsTheThinkTimeAndHoldsTheLine) {
    LineSchedule line(LinePace{10000, 7});
    const auto end = At(milliseconds(100));
    EXPECT_EQ(line.AnswerByteDue(end, 0), At(milliseconds(108)));
    EXPECT_EQ(line.AnswerByteDue(end, 19), At(milliseconds(127)));
    line.BusyUntil(line.AnswerByteDue(end, 19));
    // A request written while the answer is still on the line starts after its last byte.
    EXPECT_EQ(line.Arrived(At(milliseconds(110))), At(milliseconds(128)));
}

TEST(LinePace, LeastTimeCountsEveryByteAndEveryThinkTime) {
    const LineCounts counts{120, 360, 10};
    EXPECT_DOUBLE_EQ(WireSeconds(counts, LinePace{9600, 0}), 480 * 10 / 9600.0);
    EXPECT_DOUBLE_EQ(WireSeconds(counts, LinePace{2400, 20}), 480 * 10 / 2400.0 + 10 * 0.020);
}

}  // namespace
}  // namespace lumenor::sim
