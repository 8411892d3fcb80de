/*
 * Computes when bytes arrive and leave at a given pace without waiting itself. LineSchedule keeps
 * one state, the time the line falls free, which Arrived and BusyUntil only move forward.
 */
#include "LinePace.h"

#include <algorithm>

namespace lumenor::sim {

// Ten bits in nanoseconds, rounded down: 9600 bit/s gives 1,041,666 ns per byte.
LineClock::duration LinePace::ByteTime() const {
    if (Baud <= 0) return LineClock::duration::zero();
    return std::chrono::duration_cast<LineClock::duration>(std::chrono::nanoseconds(10'000'000'000LL / Baud));
}

// A byte starts when it is seen or when the line falls free, whichever is later.
LineClock::time_point LineSchedule::Arrived(LineClock::time_point seen) {
    free_ = std::max(seen, free_) + pace_.ByteTime();
    return free_;
}

LineClock::time_point LineSchedule::AnswerByteDue(LineClock::time_point requestEnd, std::size_t index) const {
    return requestEnd + std::chrono::milliseconds(pace_.DelayMs) +
           pace_.ByteTime() * static_cast<LineClock::rep>(index + 1);
}

void LineSchedule::BusyUntil(LineClock::time_point t) { free_ = std::max(free_, t); }

double WireSeconds(const LineCounts& counts, const LinePace& pace) {
    const double bytes = static_cast<double>(counts.BytesIn + counts.BytesOut);
    const double wire = pace.Baud > 0 ? bytes * 10.0 / pace.Baud : 0.0;
    return wire + static_cast<double>(counts.Answers) * pace.DelayMs / 1000.0;
}

}  // namespace lumenor::sim
