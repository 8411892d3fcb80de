#pragma once
// The time a serial line takes: a pseudo-terminal passes bytes at once, so the simulated meter
// works out when each byte would have arrived or left on a real line of the chosen speed.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace lumenor::sim {

using LineClock = std::chrono::steady_clock;

struct LinePace {
    int Baud = 0;     // bit/s; 0 passes bytes at once
    int DelayMs = 0;  // the meter's think time between a request's last byte and its answer

    // Answers leave at worked-out times: at a line's pace, or after the think time alone.
    bool Paced() const { return Baud > 0 || DelayMs > 0; }
    // One byte with its start and stop bit: 10 bits.
    LineClock::duration ByteTime() const;
};

// Times on a paced line. A byte can be on the wire only once the one before it has left, so a
// burst of bytes handed over at one instant arrives spread out at the line's pace.
class LineSchedule {
public:
    explicit LineSchedule(LinePace pace) : pace_(pace) {}

    // When a request byte seen at `seen` has completely arrived.
    LineClock::time_point Arrived(LineClock::time_point seen);
    // When the byte `index` of an answer (0 first) has completely left, for an answer to the
    // request whose last byte arrived at requestEnd: the think time, then one byte time each.
    LineClock::time_point AnswerByteDue(LineClock::time_point requestEnd, std::size_t index) const;
    // The line carries the answer until its last byte has left; request bytes queue behind it.
    void BusyUntil(LineClock::time_point t);

private:
    LinePace pace_;
    LineClock::time_point free_{};
};

// What crossed the line since the simulated meter started, for working out the least time an
// exchange can take.
struct LineCounts {
    std::uint64_t BytesIn = 0;
    std::uint64_t BytesOut = 0;
    std::uint64_t Answers = 0;
    // When the first request byte was seen and when the last answer byte left (the clock's
    // epoch when none yet), since the meter started or its counts were last reset.
    LineClock::time_point FirstIn{};
    LineClock::time_point LastOut{};
};

// Every byte at 10 bits at the pace's speed plus the think time of every answer, in seconds.
double WireSeconds(const LineCounts& counts, const LinePace& pace);

}  // namespace lumenor::sim
