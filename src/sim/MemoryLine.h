#pragma once
// Simulated meters in memory, and the lines that reach them: the far end of a MemorySimulator's
// line is its meters, paced as on the pseudo-terminal (PacedMeters), with no device and no thread.
// The meters act on a request as it is sent; their answer's bytes are handed over as their times
// come, while the program waits on the line, so timing on it is as on a real line.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PacedMeters.h"
#include "link/Line.h"
#include "link/LineAddress.h"
#include "link/LineSettings.h"

namespace lumenor::sim {

class MemorySimulator {
public:
    explicit MemorySimulator(SimState state = DefaultState(), LinePace pace = {})
        : MemorySimulator(std::vector<SimState>{std::move(state)}, pace) {}
    explicit MemorySimulator(std::vector<SimState> states, LinePace pace = {})
        : line_(std::move(states)), meters_(line_, pace) {}
    MemorySimulator(const MemorySimulator&) = delete;
    MemorySimulator& operator=(const MemorySimulator&) = delete;

    SimMeter& Meter(std::size_t index = 0) { return line_.Meter(index); }  // add faults before the first request
    std::size_t Meters() const { return line_.Size(); }
    std::mutex& MeterLock() { return meters_.MeterLock(); }
    LineCounts Counts() const { return meters_.Counts(); }
    const LinePace& Pace() const { return meters_.Pace(); }

    // A line to these meters at the given speed (the one its timing tells when the meters are not
    // paced). Any number may be made, one open at a time: the meters and the bytes still on their
    // way stay here, as on the wires, from one line to the next.
    std::unique_ptr<Line> MakeLine(int speed = 9600);
    // Makes lines as the link does (MakeLine of the link), except that the address `name` stands
    // for these meters.
    std::function<std::unique_ptr<Line>(const LineAddress&, const LineSettings&)> LineMaker(std::string name);

    // What the line in memory asks of the far end.
    // The request's bytes reach the meters now; when the last of them has arrived.
    LineClock::time_point Hear(std::span<const std::uint8_t> bytes);
    // Appends the bytes due by now, at most `most`; false when none were.
    bool TakeDue(std::vector<std::uint8_t>& into, std::size_t most);
    // Drops the bytes due by now: those on their way stay on their way.
    void DropDue();
    // When something next happens on the line: a byte comes or the line goes.
    std::optional<LineClock::time_point> NextEvent() const;
    // A Vanish fault struck and its time has come (every byte before it handed over).
    bool Gone() const;

private:
    SimLine line_;
    PacedMeters meters_;
    std::deque<DueBytes> out_;
    std::optional<LineClock::time_point> goneAt_;
};

}  // namespace lumenor::sim
