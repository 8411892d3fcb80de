// The line of the core, implemented without a device: when a request is sent whole, its answer is
// queued for reading.
#include "FuzzPort.h"

#include <deque>

#include "link/FrameCodec.h"
#include "link/LineFactory.h"

namespace lumenor {
namespace {

// These three buffers live outside the line object, so a new line sees the same ones. Open empties
// the last two, while the answer data stays until it is set again.
std::vector<std::uint8_t> answerData;
std::vector<std::uint8_t> written;
std::deque<std::uint8_t> incoming;

void AnswerRequest() {
    constexpr std::uint8_t requestKinds[] = {KindSerial, KindSystem};
    std::array<std::uint8_t, MaxDecodedFrame> decoded{};
    std::size_t dataLength = 0, decodedLength = 0;
    const std::uint32_t result = DecodeFrame(written, requestKinds, dataLength, decoded, decodedLength);
    // Cleared before the check, so a request that does not decode is dropped unanswered and cannot
    // spoil the next one.
    written.clear();
    if (StateOf(result) != Complete) return;
    std::uint32_t address = 0;
    // The address lies lowest byte first in bytes 2 to 5, so the loop runs down from the highest:
    // D8 EF 2F 00 gives 0x2F, 0x2FEF, then 0x2FEFD8, which is 3141592.
    for (int i = 5; i >= 2; --i) address = address << 8 | decoded[static_cast<std::size_t>(i)];
    const std::vector<std::uint8_t> plain = BuildPlainFrame(KindAnswer, address, decoded[CommandPos], answerData);
    std::vector<std::uint8_t> encoded;
    CheckOutBuffer(plain, answerData.size(), encoded);
    incoming.insert(incoming.end(), encoded.begin(), encoded.end());
}

}  // namespace

namespace fuzz {
// Read when a request is answered, so it must be set before the request is sent; an answer already
// queued keeps its old data.
void SetAnswerData(std::vector<std::uint8_t> data) { answerData = std::move(data); }
}  // namespace fuzz

namespace {

class FuzzLine final : public Line {
public:
    bool Open(const LineWait&) override {
        open_ = true;
        written.clear();
        incoming.clear();
        return true;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    void Discard() override { incoming.clear(); }
    std::optional<TimePoint> Send(std::span<const std::uint8_t> request, int, const LineWait&) override {
        written.insert(written.end(), request.begin(), request.end());
        AnswerRequest();
        return std::chrono::steady_clock::now();
    }
    // Moves at most the given number of bytes and leaves the rest queued for the next call; an
    // empty queue adds nothing and still returns true.
    bool Take(std::vector<std::uint8_t>& into, std::size_t most) override {
        for (; most > 0 && !incoming.empty(); --most) {
            into.push_back(incoming.front());
            incoming.pop_front();
        }
        return true;
    }
    // Nothing to wait for: Send has queued any answer before it returns.
    void WaitForInput(int, int) override {}
    bool Lost() const override { return false; }
    std::string LostReason() const override { return {}; }
    PortResult Result() const override { return PortResult::Ok; }
    const std::string& LastError() const override { return none_; }
    LineTiming Timing() const override { return {}; }

private:
    bool open_ = false;
    std::string none_;
};

}  // namespace

// Every address makes the line without a device.
std::unique_ptr<Line> MakeLine(const LineAddress&, const LineSettings&) { return std::make_unique<FuzzLine>(); }

}  // namespace lumenor
