// The port functions of the core, implemented without a device: writes are collected, and when a
// request is complete (drained) its answer is queued for reading.
#include "FuzzPort.h"

#include <deque>

#include "link/Comm.h"
#include "link/FrameCodec.h"

namespace lumenor {
namespace {

// The link writes and reads through these shared buffers. OpenPort empties the two byte queues but
// leaves the answer data alone, so the data may be chosen before the link starts.
std::vector<std::uint8_t> answerData;
std::vector<std::uint8_t> written;
std::deque<std::uint8_t> incoming;

void AnswerRequest() {
    constexpr std::uint8_t requestKinds[] = {KindSerial, KindSystem};
    std::array<std::uint8_t, MaxDecodedFrame> decoded{};
    std::size_t dataLength = 0, decodedLength = 0;
    const std::uint32_t result = DecodeFrame(written, requestKinds, dataLength, decoded, decodedLength);
    // The collected bytes go even when decoding failed; otherwise a refused request would stand in
    // front of the next one and spoil it too.
    written.clear();
    if (StateOf(result) != Complete) return;
    // The address lies lowest byte first at positions 2 to 5, so the loop runs downwards: D8 EF 2F
    // 00 gives 0x002FEFD8, which is 3141592.
    std::uint32_t address = 0;
    for (int i = 5; i >= 2; --i) address = address << 8 | decoded[static_cast<std::size_t>(i)];
    const std::vector<std::uint8_t> plain = BuildPlainFrame(KindAnswer, address, decoded[CommandPos], answerData);
    std::vector<std::uint8_t> encoded;
    CheckOutBuffer(plain, answerData.size(), encoded);
    incoming.insert(incoming.end(), encoded.begin(), encoded.end());
}

}  // namespace

namespace fuzz {
void SetAnswerData(std::vector<std::uint8_t> data) { answerData = std::move(data); }
}  // namespace fuzz

std::string ResolvePortDevice(const std::string& name, const std::map<int, std::string>&) { return name; }

bool OpenPort(TCommData& port) {
    port.Handle = 1;
    written.clear();
    incoming.clear();
    return true;
}
void ClosePort(TCommData& port) { port.Handle = -1; }
// Only unread answer bytes are dropped; a request collected so far stays.
void PurgePort(TCommData&) { incoming.clear(); }
bool WritePort(TCommData&, std::span<const std::uint8_t> bytes, int, const KeepWaiting&) {
    written.insert(written.end(), bytes.begin(), bytes.end());
    return true;
}
// The answer is made here and not in WritePort, because a request may be written in several
// pieces.
bool DrainPort(TCommData&, int, const KeepWaiting&) {
    AnswerRequest();
    return true;
}
bool BytesWaiting(TCommData&, std::size_t& count) {
    count = incoming.size();
    return true;
}
bool ReadPortByte(TCommData&, std::uint8_t& byte) {
    if (incoming.empty()) return false;
    byte = incoming.front();
    incoming.pop_front();
    return true;
}
void WaitForInput(TCommData&, int, int) {}

}  // namespace lumenor
