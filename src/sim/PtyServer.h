#pragma once
// Serves a line of simulated meters (one, unless told more) on a pseudo-terminal: the program under
// test opens the printed device path as it would open a serial port.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "PacedMeters.h"
#include "SimModem.h"

namespace lumenor::sim {

class PtyServer {
public:
    explicit PtyServer(SimLine& line, LinePace pace = {}) : meters_(line, pace) {}
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Puts an AT modem between the line and the meters (before Serve); not owned.
    void UseModem(SimModem& modem) { modem_ = &modem; }
    // Creates the pseudo-terminal; false with error set when that fails.
    bool Open(std::string& error);
    const std::string& DevicePath() const { return path_; }

    // Reads requests and answers them until stop is set or a Vanish fault closed the line. Each handled request is counted under
    // the meter lock, so another thread may look at the meters between requests.
    void Serve(const std::atomic<bool>& stop);
    std::mutex& MeterLock() { return meters_.MeterLock(); }
    // While paused, bytes stay on the line unread, as bytes still in flight on a slow line would.
    // A pause takes hold before this returns: no byte written after it is read until reading resumes.
    void PauseReading(bool paused);
    // Bytes the meters wrote that the program has not read yet.
    std::size_t UnreadByProgram() const;
    // Requests whose answer (if any) has been written whole.
    std::uint64_t RequestsHandled() const { return handled_.load(); }
    const LinePace& Pace() const { return meters_.Pace(); }
    // What crossed the line so far; another thread may read it at any time.
    LineCounts Counts() const { return meters_.Counts(); }
    // Starts the first-in time afresh (the byte counts go on).
    void ResetFirstIn() { meters_.ResetFirstIn(); }

private:
    // Bytes from the program: through the modem, if there is one, to the meters.
    void Heard(const std::uint8_t* bytes, std::size_t count);
    // The meters hear the bytes; their writes go out, each when it is due.
    void FeedAll(const std::uint8_t* bytes, std::size_t count);
    // The far end goes away: the program's side of the line is hung up.
    void CloseLine();

    PacedMeters meters_;
    SimModem* modem_ = nullptr;
    int master_ = -1;
    int slave_ = -1;  // held open so the line survives clients coming and going
    std::string path_;
    std::atomic<bool> paused_{false};
    std::atomic<bool> serving_{false}, pauseSeen_{false};
    std::atomic<std::uint64_t> handled_{0};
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
    void UseModem(SimModem& modem) { server_.UseModem(modem); }              // before Start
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
