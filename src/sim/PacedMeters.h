#pragma once
// The meters' end of a simulated line, whatever carries its bytes: request bytes go in as they are
// seen, and out come the meters' writes, each byte with the time it would have left on a real line
// of the chosen speed. The pseudo-terminal server writes them at those times; a line in memory
// hands them over once they are due.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "LinePace.h"
#include "SimLine.h"

namespace lumenor::sim {

// Bytes that leave the meters' end together, once their last bit is out.
struct DueBytes {
    LineClock::time_point Due;
    std::vector<std::uint8_t> Bytes;
};

// What the meters put on the line in answer to the bytes fed.
struct LineReply {
    std::vector<DueBytes> Out;  // in order of their times
    std::optional<LineClock::time_point> GoneAt;  // a Vanish fault: the line is hung up then
    LineClock::time_point RequestEnd{};  // when the last byte fed has arrived
    int Requests = 0;                    // whole requests among the bytes fed
};

class PacedMeters {
public:
    // A split answer's two writes lie this far apart, and a line that vanishes goes this long after
    // its last byte, so the half answer reaches the program first.
    static constexpr auto SplitPause = std::chrono::milliseconds(30);

    PacedMeters(SimLine& line, LinePace pace) : line_(line), pace_(pace), schedule_(pace) {}

    // The bytes, seen together at `seen`, reach the meters one by one; every request among them
    // is answered. Nothing more is heard once a Vanish fault took the line.
    LineReply Feed(const std::uint8_t* bytes, std::size_t count, LineClock::time_point seen);

    // Each handled request is counted under this lock, so another thread may look at the meters
    // between requests.
    std::mutex& MeterLock() { return lock_; }
    const LinePace& Pace() const { return pace_; }
    // What crossed the line so far; another thread may read it at any time.
    LineCounts Counts() const;
    // Starts the first-in time afresh (the byte counts go on).
    void ResetFirstIn() { firstIn_ = 0; }

private:
    // One byte arrived; the writes it brought about when it ended a request.
    void FeedByte(std::uint8_t byte, LineClock::time_point arrived, LineReply& reply);
    void Schedule(const std::vector<std::vector<std::uint8_t>>& writes, LineClock::time_point requestEnd,
                  LineReply& reply);

    SimLine& line_;
    std::mutex lock_;
    LinePace pace_;
    LineSchedule schedule_;
    std::vector<std::uint8_t> pending_;
    std::atomic<std::uint64_t> bytesIn_{0}, bytesOut_{0}, answers_{0};
    std::atomic<LineClock::rep> firstIn_{0}, lastOut_{0};  // clock ticks; 0 for none
};

}  // namespace lumenor::sim
