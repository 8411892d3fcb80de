#pragma once
// Serves a simulated meter on a pseudo-terminal: the program under test opens the printed device
// path as it would open a serial port.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "SimMeter.h"

namespace lumenor::sim {

class PtyServer {
public:
    explicit PtyServer(SimMeter& meter) : meter_(meter) {}
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Creates the pseudo-terminal; false with error set when that fails.
    bool Open(std::string& error);
    const std::string& DevicePath() const { return path_; }

    // Reads requests and answers them until stop is set. Each handled request is counted under
    // the meter lock, so another thread may look at the meter between requests.
    void Serve(const std::atomic<bool>& stop);
    std::mutex& MeterLock() { return lock_; }
    // While paused, bytes stay on the line unread, as bytes still in flight on a slow line would.
    void PauseReading(bool paused) { paused_ = paused; }

private:
    void Feed(std::uint8_t byte);
    void Answer(const std::vector<std::vector<std::uint8_t>>& writes);

    SimMeter& meter_;
    std::mutex lock_;
    int master_ = -1;
    int slave_ = -1;  // held open so the line survives clients coming and going
    std::string path_;
    std::vector<std::uint8_t> pending_;
    std::atomic<bool> paused_{false};
};

// A simulated meter on its own thread, for tests and benchmarks in one process.
class PtySimulator {
public:
    explicit PtySimulator(SimState state = DefaultState()) : meter_(std::move(state)), server_(meter_) {}
    ~PtySimulator() { Stop(); }

    SimMeter& Meter() { return meter_; }  // add faults before Start
    bool Start(std::string& error);
    void Stop();
    const std::string& DevicePath() const { return server_.DevicePath(); }
    std::mutex& MeterLock() { return server_.MeterLock(); }
    void PauseReading(bool paused) { server_.PauseReading(paused); }

private:
    SimMeter meter_;
    PtyServer server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace lumenor::sim
