#include "link/SerialLine.h"

#include <algorithm>
#include <chrono>

#include "link/LineRate.h"

namespace lumenor {
namespace {

constexpr char PortLostNote[] = ": порт отключен";
constexpr char PortStuckNote[] = ": порт не передает данные";
// Beyond the line time of the bytes, what a USB adapter or a busy machine may add to a write.
constexpr int WriteSlackMs = 250;

}  // namespace

SerialLine::SerialLine(std::string device, int speed) : device_(std::move(device)), speed_(speed) {}

SerialLine::~SerialLine() { Close(); }

LineTiming SerialLine::Timing() const { return {LineBaudRate(speed_), 0}; }

std::string SerialLine::LostReason() const { return lastError_.empty() ? device_ + PortLostNote : lastError_; }

int SerialLine::WriteBoundMs(std::size_t bytes, int limitMs) const {
    const auto bitsPerSecond = static_cast<std::size_t>(LineBaudRate(speed_));
    const auto lineMs = static_cast<int>((bytes * 10 * 1000 + bitsPerSecond - 1) / bitsPerSecond);  // 10 bits a byte
    return std::max(limitMs, 0) + lineMs + WriteSlackMs;
}

std::optional<Line::TimePoint> SerialLine::Send(std::span<const std::uint8_t> request, int limitMs,
                                                const LineWait& wait) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(WriteBoundMs(request.size(), limitMs));
    // Only after the drain are the bytes on the line: an answer's time limit starts after this, and
    // a discard or close that follows cannot cut the request short.
    const bool sent = WritePort(request, MillisecondsLeft(deadline), wait.Keep) &&
                      DrainPort(MillisecondsLeft(deadline), wait.Keep);
    if (!sent && !wait.Cancelled() && !hungUp_) {
        hungUp_ = true;
        lastError_ = device_ + PortStuckNote;
    }
    if (!sent) return std::nullopt;
    return std::chrono::steady_clock::now();
}

}  // namespace lumenor
