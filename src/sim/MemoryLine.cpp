#include "MemoryLine.h"

#include <algorithm>
#include <thread>

#include "link/LineFactory.h"

namespace lumenor::sim {
namespace {

constexpr char GoneNote[] = "simulated meters: the line is gone";

class MemoryLine final : public Line {
public:
    MemoryLine(MemorySimulator& far, int speed) : far_(far), speed_(speed) {}

    bool Open(const LineWait&) override {
        // A line that vanished stays away, as a pulled adapter's device does.
        const bool gone = far_.Gone();
        result_ = gone ? PortResult::NotFound : PortResult::Ok;
        lastError_ = gone ? GoneNote : "";
        open_ = !gone;
        lost_ = false;
        if (open_) far_.DropDue();
        return open_;
    }
    void Close() override {
        if (open_) far_.DropDue();
        open_ = false;
    }
    bool IsOpen() const override { return open_; }
    void Discard() override {
        if (open_) far_.DropDue();
    }
    std::optional<TimePoint> Send(std::span<const std::uint8_t> request, int, const LineWait&) override {
        if (!open_ || CheckLost()) return std::nullopt;
        return far_.Hear(request);
    }
    bool Take(std::vector<std::uint8_t>& into, std::size_t most) override {
        if (!open_) return false;
        return far_.TakeDue(into, most) || !CheckLost();
    }
    void WaitForInput(int timeoutMs, int quietMicros) override {
        if (!open_ || CheckLost()) return;
        const auto now = LineClock::now();
        const auto deadline = now + std::chrono::milliseconds(std::max(timeoutMs, 0));
        const std::optional<LineClock::time_point> next = far_.NextEvent();
        if (next && *next <= now) return;
        // Nothing can come before the next byte's time; the caller may also sleep through its quiet time.
        const auto wake = next ? std::max(*next, now + std::chrono::microseconds(std::max(quietMicros, 0))) : deadline;
        std::this_thread::sleep_until(std::min(wake, deadline));
    }
    bool Lost() const override { return lost_; }
    std::string LostReason() const override { return GoneNote; }
    PortResult Result() const override { return result_; }
    const std::string& LastError() const override { return lastError_; }
    LineTiming Timing() const override {
        return {far_.Pace().Baud > 0 ? far_.Pace().Baud : speed_, 0};
    }

private:
    bool CheckLost() {
        if (!lost_ && far_.Gone()) {
            lost_ = true;
            lastError_ = GoneNote;
        }
        return lost_;
    }

    MemorySimulator& far_;
    int speed_;
    bool open_ = false;
    bool lost_ = false;
    PortResult result_ = PortResult::Ok;
    std::string lastError_;
};

}  // namespace

std::unique_ptr<Line> MemorySimulator::MakeLine(int speed) { return std::make_unique<MemoryLine>(*this, speed); }

std::function<std::unique_ptr<Line>(const LineAddress&, const LineSettings&)> MemorySimulator::LineMaker(
    std::string name) {
    return [this, name = std::move(name)](const LineAddress& address, const LineSettings& settings) {
        return address.Text == name ? MakeLine(settings.ComSpeed) : lumenor::MakeLine(address, settings);
    };
}

LineClock::time_point MemorySimulator::Hear(std::span<const std::uint8_t> bytes) {
    LineReply reply = meters_.Feed(bytes.data(), bytes.size(), LineClock::now());
    for (DueBytes& b : reply.Out) out_.push_back(std::move(b));
    // Answers to requests sent one after the other leave in order: a later one is never due first.
    std::stable_sort(out_.begin(), out_.end(), [](const DueBytes& a, const DueBytes& b) { return a.Due < b.Due; });
    if (reply.GoneAt && !goneAt_) goneAt_ = reply.GoneAt;
    return reply.RequestEnd;
}

bool MemorySimulator::TakeDue(std::vector<std::uint8_t>& into, std::size_t most) {
    const auto now = LineClock::now();
    const std::size_t before = into.size();
    while (!out_.empty() && out_.front().Due <= now && into.size() - before < most) {
        std::vector<std::uint8_t>& bytes = out_.front().Bytes;
        const std::size_t n = std::min(bytes.size(), most - (into.size() - before));
        into.insert(into.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        if (bytes.empty()) out_.pop_front();
    }
    return into.size() > before;
}

void MemorySimulator::DropDue() {
    const auto now = LineClock::now();
    while (!out_.empty() && out_.front().Due <= now) out_.pop_front();
}

std::optional<LineClock::time_point> MemorySimulator::NextEvent() const {
    if (!out_.empty()) return out_.front().Due;
    return goneAt_;
}

bool MemorySimulator::Gone() const {
    return goneAt_ && LineClock::now() >= *goneAt_ && (out_.empty() || out_.front().Due > *goneAt_);
}

}  // namespace lumenor::sim
