/*
 * Moves bytes between the program and the meters' line through one outgoing queue, toProgram_.
 * Send takes the Telnet layer off what the program writes, queues the gateway's replies and passes
 * on what is meant for the meters. Take first pulls in what the meters have said, then hands out a
 * piece from the front. Open gives each connection fresh Telnet state, and the mode decides which
 * of these paths is live.
 */
#include "MemoryGateway.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace lumenor::test {
namespace {

using namespace telnet;

// The gateway's Telnet replies again, without the confirmations of SET-CONTROL.
std::vector<std::uint8_t> WithoutControlConfirmations(const std::vector<std::uint8_t>& replies) {
    Decoder decoder;
    std::vector<std::uint8_t> data, out;
    std::vector<Command> commands;
    decoder.Feed(replies, data, commands);
    // A confirmation carries the request's code plus ServerCode, so only that sum for SET-CONTROL
    // is left out; the rest is rebuilt in its old order.
    for (const Command& c : commands) {
        if (c.Verb != Sb) {
            const auto bytes = Negotiation(c.Verb, c.Option);
            out.insert(out.end(), bytes.begin(), bytes.end());
        } else if (!c.Value.empty() && c.Value[0] != SetControl + ServerCode) {
            const auto bytes = ComPort(c.Value[0], std::span(c.Value).subspan(1));
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    }
    return out;
}

}  // namespace

bool MemoryGateway::Open(const LineWait& wait) {
    if (!meters_->Open(wait)) return false;
    server_ = sim::Rfc2217Server{};
    refusing_.Reset();
    refuser_ = Options{{}, {}};
    toProgram_.clear();
    open_ = true;
    // A taken gateway still opens: its message waits in the queue, and the line counts as lost
    // once that is read.
    closedByFarEnd_ = mode_ == Mode::SaysTaken;
    if (closedByFarEnd_) {
        constexpr char Taken[] = "Port already in use\r\n";
        toProgram_.assign(std::begin(Taken), std::end(Taken) - 1);
    }
    return true;
}

void MemoryGateway::Close() {
    meters_->Close();
    open_ = false;
}

std::optional<Line::TimePoint> MemoryGateway::Send(std::span<const std::uint8_t> bytes, int limitMs,
                                                   const LineWait& wait) {
    // Refused before Received is touched, so a taken gateway records nothing.
    if (closedByFarEnd_) return std::nullopt;
    Received.insert(Received.end(), bytes.begin(), bytes.end());
    std::vector<std::uint8_t> toMeters, replies, data;
    std::vector<Command> commands;
    switch (mode_) {
        case Mode::Serves:
            server_.FromProgram(bytes, toMeters, replies);
            if (!ConfirmsControl) replies = WithoutControlConfirmations(replies);
            break;
        case Mode::Refuses:
            refusing_.Feed(bytes, data, commands);
            for (const Command& c : commands) refuser_.Receive(c, replies);
            break;
        case Mode::Silent:
        case Mode::SaysTaken:
            break;
    }
    toProgram_.insert(toProgram_.end(), replies.begin(), replies.end());
    // Pure negotiation puts nothing on the meters' line, so it counts as sent now.
    if (toMeters.empty()) return std::chrono::steady_clock::now();
    return meters_->Send(toMeters, limitMs, wait);
}

void MemoryGateway::MetersToProgram() {
    if (mode_ != Mode::Serves) return;
    std::vector<std::uint8_t> raw, escaped;
    meters_->Take(raw, 4096);
    sim::Rfc2217Server::FromMeters(raw, escaped);
    toProgram_.insert(toProgram_.end(), escaped.begin(), escaped.end());
}

bool MemoryGateway::Take(std::vector<std::uint8_t>& into, std::size_t most) {
    MetersToProgram();
    // With Chunk at 1, a doubled 0xFF comes out in two separate calls.
    const std::size_t n = std::min({most, Chunk, toProgram_.size()});
    into.insert(into.end(), toProgram_.begin(), toProgram_.begin() + static_cast<std::ptrdiff_t>(n));
    toProgram_.erase(toProgram_.begin(), toProgram_.begin() + static_cast<std::ptrdiff_t>(n));
    // Having nothing to read is a failure only after the far end closed; on an open connection it
    // is true with no bytes.
    return n > 0 || !closedByFarEnd_;
}

void MemoryGateway::WaitForInput(int timeoutMs, int quietMicros) {
    ++Waits;
    // Queued replies end the wait at once; the meters' line knows nothing of them.
    if (!toProgram_.empty() || closedByFarEnd_) return;
    if (mode_ == Mode::Serves)
        meters_->WaitForInput(timeoutMs, quietMicros);
    else  // nothing will come: the wait runs out, as on a quiet connection
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
}

}  // namespace lumenor::test
