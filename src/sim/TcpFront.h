#pragma once
// The simulated meters behind a TCP socket, as a gateway or a GPRS modem would put them: either
// listening for one client at a time (a second one is turned away while the first is served, as
// gateways do), or calling the program (a modem in client mode: it connects, says who it is, and
// sends a heartbeat while the line is quiet). Bytes pass through a StreamFilter when one is set.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "PacedMeters.h"
#include "StreamFilter.h"
#include "link/Socket.h"

namespace lumenor::sim {

// What a calling modem says on connecting and while the line is quiet.
struct CallerWords {
    std::string Identification = "LUMENOR-SIM MODEM";  // sent as a line (CR LF) first; empty for none
    int HeartbeatS = 0;  // the identification again after this many quiet seconds; 0 for never
};

class TcpFront {
public:
    TcpFront(SimLine& line, LinePace pace) : meters_(line, pace) {}
    // Puts filter between the socket and the meters for every client; nullptr for none.
    void SetFilter(std::unique_ptr<StreamFilter> filter) { filter_ = std::move(filter); }

    // Listens on host:port (port 0: one the system chooses); false with error set when it cannot.
    bool Listen(const std::string& host, std::uint16_t port, std::string& error);
    // Where it listens, as HOST:PORT.
    std::string Address() const;
    // Serves clients one after the other until stop is set or a Vanish fault took the meters.
    void ServeClients(const std::atomic<bool>& stop);
    // Calls host:port until it answers, serves it until it hangs up, and calls again, until stop.
    void CallProgram(const std::string& host, std::uint16_t port, const CallerWords& words,
                     const std::atomic<bool>& stop);
    // Requests whose answer (if any) has been written whole.
    std::uint64_t RequestsHandled() const { return handled_.load(); }
    // What crossed the meters' line so far; another thread may read it at any time.
    LineCounts Counts() const { return meters_.Counts(); }

private:
    // Carries bytes between client and meters until the client goes, stop is set or a Vanish fault
    // hangs the line up (true: the meters are gone for good, as the pseudo-terminal's are); heartbeat
    // (when non-empty) goes out after every quietS quiet seconds.
    bool Serve(Socket& client, const std::atomic<bool>& stop, const std::string& heartbeat = {}, int quietS = 0);
    // Sleeps until the client sends, another client comes, or a slice passed.
    void WaitForClients(const Socket& client) const;
    // Turns away a client that comes while another is served.
    void TurnAway();
    void Send(Socket& client, const std::vector<std::uint8_t>& bytes);
    void ToClient(Socket& client, const std::vector<std::uint8_t>& bytes);

    PacedMeters meters_;
    std::unique_ptr<StreamFilter> filter_;
    Socket listener_;
    std::string host_;
    std::atomic<std::uint64_t> handled_{0};
};

}  // namespace lumenor::sim
