#include "link/TcpLine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "link/BoundedCall.h"
#include "link/ChannelDefaults.h"
#include "link/LineRate.h"

namespace lumenor {
namespace {

using Clock = std::chrono::steady_clock;

// Beyond the bytes' line time, what a busy network may add to handing a request over.
constexpr int SendSlackMs = 250;
// How much of what a peer says first is kept to name it when it closes.
constexpr std::size_t HeardMost = 160;
// How long after connecting a gateway's refusal is listened for: two round trips of the
// connection itself, within bounds that cost an operation next to nothing.
constexpr int SettleLeastMs = 5, SettleMostMs = 200;

bool IsText(const std::string& bytes) {
    return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 0x20 && u < 0x7F) || u == '\r' || u == '\n' || u == '\t';
    });
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \r\n\t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \r\n\t");
    std::string line = text.substr(first, last - first + 1);
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    return line;
}

}  // namespace

TcpLine::TcpLine(const LineAddress& address, const LineSettings& settings)
    : address_(address),
      timing_{LineBaudRate(settings.ComSpeed), ChannelLatencyMs(address, settings.Channel)},
      connectMs_(ChannelConnectS(address, settings.Channel) * 1000),
      waitCallMs_(settings.Channel.WaitCallS * 1000) {}

bool TcpLine::Fail(PortResult result, const std::string& why) {
    socket_.Close();
    result_ = result;
    lastError_ = address_.Text + ": " + why;
    return false;
}

bool TcpLine::Open(const LineWait& wait) {
    Close();
    lost_ = false;
    lostWhy_.clear();
    lastError_.clear();
    result_ = PortResult::Ok;
    heard_.clear();
    return address_.Kind == LineKind::Listen ? AwaitCall(wait) : Connect(wait);
}

bool TcpLine::Connect(const LineWait& wait) {
    const auto start = Clock::now();
    SocketError error;
    socket_ = Socket::Connect(address_.Host, address_.Port, connectMs_, wait, error);
    if (!socket_.IsOpen()) {
        std::string why = SocketErrorText(error);
        if (error.Fault == SocketFault::TimedOut) why += " (" + std::to_string(connectMs_ / 1000) + " с)";
        return Fail(error.Fault == SocketFault::NoSuchHost ? PortResult::NotFound : PortResult::Failed, why);
    }
    socket_.TuneForLine();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    return Settle(static_cast<int>(took));
}

bool TcpLine::Settle(int connectMs) {
    socket_.WaitReadable(std::clamp(connectMs * 2, SettleLeastMs, SettleMostMs));
    while (ReadBurst()) {
    }
    if (!lost_) return true;
    // Its words are the reason; a connection closed without a word is one that took nobody.
    return Fail(PortResult::Busy, lostWhy_);
}

bool TcpLine::AwaitCall(const LineWait& wait) {
    SocketError error;
    const Socket listener = Socket::Listen(address_.Host, address_.Port, error);
    if (!listener.IsOpen()) return Fail(PortResult::Busy, "не удается ждать вызова: " + SocketErrorText(error));
    std::string peer;
    socket_ = listener.Accept(waitCallMs_, wait, peer, error);
    if (!socket_.IsOpen()) {
        if (error.Fault == SocketFault::TimedOut)
            return Fail(PortResult::Failed, "вызова не было за " + std::to_string(waitCallMs_ / 1000) + " с");
        return Fail(PortResult::Failed, SocketErrorText(error));
    }
    socket_.TuneForLine();
    Note("вызов от " + peer);
    return true;
}

void TcpLine::Close() {
    socket_.Close();
    pending_.clear();
}

void TcpLine::Lose(const SocketError& error) {
    if (lost_) return;
    lost_ = true;
    const std::string heard = HeardText();
    lostWhy_ = heard.empty() ? SocketErrorText(error) : "соединение закрыто, ответ: \"" + heard + "\"";
}

std::string TcpLine::LostReason() const { return address_.Text + ": " + lostWhy_; }

std::string TcpLine::HeardText() const { return IsText(heard_) ? Trimmed(heard_) : std::string(); }

bool TcpLine::ReadBurst() {
    if (!socket_.IsOpen() || lost_) return false;
    std::uint8_t chunk[4096];
    std::size_t got = 0;
    SocketError error;
    switch (socket_.Read(chunk, sizeof chunk, got, error)) {
        case SocketRead::Data:
            pending_.insert(pending_.end(), chunk, chunk + got);
            if (heard_.size() < HeardMost)
                heard_.append(chunk, chunk + std::min(got, HeardMost - heard_.size()));
            return true;
        case SocketRead::Nothing: return false;
        case SocketRead::Ended: Lose(error); return false;
    }
    return false;
}

void TcpLine::Discard() {
    pending_.clear();
    while (ReadBurst()) pending_.clear();
}

std::optional<Line::TimePoint> TcpLine::Send(std::span<const std::uint8_t> request, int limitMs,
                                             const LineWait& wait) {
    if (!socket_.IsOpen() || lost_) return std::nullopt;
    const auto lineTime = std::chrono::microseconds(
        static_cast<long long>(request.size()) * 10 * 1'000'000 / std::max(timing_.BitsPerSecond, 1));
    const int boundMs = std::max(limitMs, 0) + static_cast<int>(lineTime.count() / 1000) + SendSlackMs;
    SocketError error;
    if (!socket_.SendAll(request, boundMs, wait.Keep, error)) {
        if (!wait.Cancelled()) Lose(error);
        return std::nullopt;
    }
    return Clock::now() + lineTime;
}

bool TcpLine::Take(std::vector<std::uint8_t>& into, std::size_t most) {
    if (pending_.empty()) ReadBurst();
    if (pending_.empty()) return socket_.IsOpen() && !lost_;
    const auto given = static_cast<std::ptrdiff_t>(std::min(most, pending_.size()));
    into.insert(into.end(), pending_.begin(), pending_.begin() + given);
    pending_.erase(pending_.begin(), pending_.begin() + given);
    return true;
}

void TcpLine::WaitForInput(int timeoutMs, int quietMicros) {
    if (timeoutMs <= 0 || !pending_.empty() || lost_) return;
    const long long quiet = std::clamp<long long>(quietMicros, 0, timeoutMs * 1000LL);
    if (quiet > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(quiet));
        timeoutMs -= static_cast<int>(quiet / 1000);
    }
    socket_.WaitReadable(timeoutMs);
}

}  // namespace lumenor
