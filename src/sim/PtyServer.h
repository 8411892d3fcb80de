#pragma once
// Serves a line of simulated meters (one, unless told more) on a pseudo-terminal: the program under
// test opens the printed device path as it would open a serial port.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "LinePace.h"
#include "SimLine.h"

namespace lumenor::sim {

class PtyServer {
public:
    explicit PtyServer(SimLine& line, LinePace pace = {}) : line_(line), pace_(pace), schedule_(pace) {}
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Creates the pseudo-terminal; false with error set when that fails.
    bool Open(std::string& error);
    const std::string& DevicePath() const { return path_; }

    // Reads requests and answers them until stop is set or a Vanish fault closed the line. Each handled request is counted under
    // the meter lock, so another thread may look at the meters between requests.
    void Serve(const std::atomic<bool>& stop);
    std::mutex& MeterLock() { return lock_; }
    // While paused, bytes stay on the line unread, as bytes still in flight on a slow line would.
    // A pause takes hold before this returns: no byte written after it is read until reading resumes.
    void PauseReading(bool paused);
    // Bytes the meters wrote that the program has not read yet.
    std::size_t UnreadByProgram() const;
    // Requests whose answer (if any) has been written whole.
    std::uint64_t RequestsHandled() const { return handled_.load(); }
    const LinePace& Pace() const { return pace_; }
    // What crossed the line so far; another thread may read it at any time.
    LineCounts Counts() const;
    // Starts the first-in time afresh (the byte counts go on).
    void ResetFirstIn() { firstIn_ = 0; }

private:
    void Feed(std::uint8_t byte, LineClock::time_point arrived);
    void Answer(const std::vector<std::vector<std::uint8_t>>& writes, LineClock::time_point requestEnd);
    // Hands the bytes over one by one, each when its last bit would have left; returns when the
    // last one is due.
    LineClock::time_point WritePaced(const std::vector<std::uint8_t>& bytes, LineClock::time_point firstDue);
    void FeedAll(const std::uint8_t* bytes, std::size_t count);
    // The far end goes away: the program's side of the line is hung up.
    void CloseLine();

    SimLine& line_;
    std::mutex lock_;
    int master_ = -1;
    int slave_ = -1;  // held open so the line survives clients coming and going
    std::string path_;
    std::vector<std::uint8_t> pending_;
    std::atomic<bool> paused_{false};
    std::atomic<bool> serving_{false}, pauseSeen_{false};
    LinePace pace_;
    LineSchedule schedule_;
    std::atomic<std::uint64_t> bytesIn_{0}, bytesOut_{0}, answers_{0}, handled_{0};
    std::atomic<LineClock::rep> firstIn_{0}, lastOut_{0};  // clock ticks; 0 for none
};

// A simulated meter, or a line of them, on its own thread, for tests and benchmarks in one process.
class PtySimulator {
public:
    explicit PtySimulator(SimState state = DefaultState(), LinePace pace = {})
        : PtySimulator(std::vector<SimState>{std::move(state)}, pace) {}
    explicit PtySimulator(std::vector<SimState> states, LinePace pace = {})
        : line_(std::move(states)), server_(line_, pace) {}
    ~PtySimulator() { Stop(); }

    SimMeter& Meter(std::size_t index = 0) { return line_.Meter(index); }  // add faults before Start
    std::size_t Meters() const { return line_.Size(); }
    bool Start(std::string& error);
    void Stop();
    const std::string& DevicePath() const { return server_.DevicePath(); }
    std::mutex& MeterLock() { return server_.MeterLock(); }
    void PauseReading(bool paused) { server_.PauseReading(paused); }
    std::size_t UnreadByProgram() const { return server_.UnreadByProgram(); }
    std::uint64_t RequestsHandled() const { return server_.RequestsHandled(); }
    LineCounts Counts() const { return server_.Counts(); }
    void ResetFirstIn() { server_.ResetFirstIn(); }
    const LinePace& Pace() const { return server_.Pace(); }

private:
    SimLine line_;
    PtyServer server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace lumenor::sim
