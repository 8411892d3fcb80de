/*
 * Puts the simulated meters behind a TCP connection, either accepting clients or calling the
 * program itself. Both ways end in Serve, which handles one connection at a time: it reads bytes,
 * passes them through the filter if there is one, feeds the meters and sends each piece of the
 * answer when it is due. Serve's result steers the outer loops: false lets them go on to the next
 * connection unless stop is set, true means the meters' line is gone and ends them for good.
 */
#include "TcpFront.h"

#include <thread>

#include "FineTimers.h"

namespace lumenor::sim {
namespace {

// The longest wait in one round of Serve, so a quiet client does not hold up the stop flag or the
// heartbeat.
constexpr int SliceMs = 10;
constexpr auto RecallPause = std::chrono::milliseconds(100);

// Both callbacks read the caller's flag by reference, so it must outlive the wait.
LineWait Until(const std::atomic<bool>& stop) {
    return LineWait{[&stop] { return !stop.load(); }, [&stop] { return stop.load(); }};
}

std::vector<std::uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

bool TcpFront::Listen(const std::string& host, std::uint16_t port, std::string& error) {
    SocketError e;
    listener_ = Socket::Listen(host, port, e);
    if (!listener_.IsOpen()) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + e.System;
        return false;
    }
    host_ = host.empty() ? "0.0.0.0" : host;
    return true;
}

std::string TcpFront::Address() const {
    const bool v6 = host_.find(':') != std::string::npos;
    // The port is asked of the socket, because after listening on port 0 only the system knows
    // which one it chose. An IPv6 host gets brackets to keep its colons apart from the port's.
    return (v6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(listener_.LocalPort());
}

void TcpFront::ServeClients(const std::atomic<bool>& stop) {
    // Paced answers are sent by sleeping until each piece is due, which depends on how exactly the
    // system wakes the thread.
    if (meters_.Pace().Paced()) AskForFineTimers();
    while (!stop.load()) {
        std::string peer;
        SocketError error;
        Socket client = listener_.Accept(1000, Until(stop), peer, error);
        if (!client.IsOpen()) continue;
        // A gateway passes each byte on as it leaves the line: no waiting to fill a segment.
        client.TuneForLine();
        if (Serve(client, stop)) return;
    }
}

void TcpFront::CallProgram(const std::string& host, std::uint16_t port, const CallerWords& words,
                           const std::atomic<bool>& stop) {
    if (meters_.Pace().Paced()) AskForFineTimers();
    // Without an identification the line is empty, and as Send skips empty data, the heartbeats
    // then send nothing either.
    const std::string line = words.Identification.empty() ? "" : words.Identification + "\r\n";
    while (!stop.load()) {
        SocketError error;
        Socket program = Socket::Connect(host, port, 1000, Until(stop), error);
        if (!program.IsOpen()) {
            std::this_thread::sleep_for(RecallPause);  // nobody listens yet: call again shortly
            continue;
        }
        program.TuneForLine();
        Send(program, TextBytes(line));
        if (Serve(program, stop, line, words.HeartbeatS)) return;
    }
}

// A failed send is not reported; Serve finds out that a client has left from its own Read.
void TcpFront::Send(Socket& client, const std::vector<std::uint8_t>& bytes) {
    SocketError error;
    if (!bytes.empty()) client.SendAll(bytes, 1000, [] { return true; }, error);
}

// Only the meters' bytes take this path. The filter's own offers and replies are already in the
// client's form and go straight to Send.
void TcpFront::ToClient(Socket& client, const std::vector<std::uint8_t>& bytes) {
    if (!filter_) return Send(client, bytes);
    std::vector<std::uint8_t> out;
    filter_->ToClient(bytes, out);
    Send(client, out);
}

void TcpFront::WaitForClients(const Socket& client) const {
    // A newcomer is turned away as soon as it comes, as a gateway's refusal is at once.
    client.WaitReadable(SliceMs, &listener_);
}

void TcpFront::TurnAway() {
    // When the front calls the program without having listened, there is no listener and nobody to
    // turn away.
    if (!listener_.IsOpen()) return;
    std::string peer;
    SocketError error;
    const LineWait now{[] { return false; }, [] { return false; }};
    Socket other = listener_.Accept(0, now, peer, error);
    if (other.IsOpen()) Send(other, TextBytes("Port already in use\r\n"));
}

bool TcpFront::Serve(Socket& client, const std::atomic<bool>& stop, const std::string& heartbeat, int quietS) {
    if (filter_) {
        std::vector<std::uint8_t> offers;
        filter_->Begin(offers);
        Send(client, offers);
    }
    auto quietSince = LineClock::now();
    std::uint8_t buffer[4096];
    while (!stop.load()) {
        WaitForClients(client);
        std::size_t got = 0;
        SocketError error;
        const SocketRead read = client.Read(buffer, sizeof buffer, got, error);
        // A client that left just as the next one came makes room for it.
        if (read == SocketRead::Ended) return false;
        TurnAway();
        if (read == SocketRead::Nothing) {
            // Only received bytes and a heartbeat restart the quiet time, not answers sent. With
            // quietS at 30, a silent program hears the line after 30 seconds and again after 60; 0
            // turns it off.
            if (quietS > 0 && LineClock::now() - quietSince >= std::chrono::seconds(quietS)) {
                Send(client, TextBytes(heartbeat));
                quietSince = LineClock::now();
            }
            continue;
        }
        quietSince = LineClock::now();
        std::vector<std::uint8_t> toMeters(buffer, buffer + got), reply;
        if (filter_) {
            // The raw bytes were only the default for a front without a filter; here the filter
            // decides what the meters get.
            toMeters.clear();
            filter_->FromClient(std::span(buffer, got), toMeters, reply);
            Send(client, reply);
        }
        const LineReply answer = meters_.Feed(toMeters.data(), toMeters.size(), LineClock::now());
        for (const DueBytes& out : answer.Out) {
            // The wait blocks this loop, so bytes that arrive during an answer are read only after
            // its last piece is out.
            std::this_thread::sleep_until(out.Due);
            ToClient(client, out.Bytes);
        }
        handled_ += static_cast<std::uint64_t>(answer.Requests);
        if (answer.GoneAt) {
            // The half answer reaches the program first, then the connection is dropped under it.
            std::this_thread::sleep_until(*answer.GoneAt);
            client.Close();
            return true;
        }
    }
    return false;
}

}  // namespace lumenor::sim
