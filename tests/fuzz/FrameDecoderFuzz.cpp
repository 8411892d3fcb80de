// Arbitrary received streams through the answer decoder and the request decoder: no read or write
// outside the buffers, a decoded length that fits, a well-formed result word; the receive loop's
// least-bytes bound never promises more bytes than an answer still needs. The same input, read as
// kind, address, code and data, must come back unchanged through the encoder and the decoder.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "link/FrameCodec.h"
#include "link/MeterLink.h"

namespace {

using namespace lumenor;
using Bytes = std::span<const std::uint8_t>;

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckResult(std::uint32_t result, std::size_t dataLength, std::size_t decodedLength, std::size_t capacity) {
    Check(StateOf(result) <= Complete);
    Check(decodedLength <= capacity);
    Check(result >> 25 == 0);                                  // nothing above the error flag
    if (!HasErrorFlag(result)) Check((result & ~0xFFu) == 0);  // no error code without the flag
    // A checksum-correct frame whose command code is an unescaped data end marker completes one
    // byte short of the shortest frame (with data length 0); the data field never reaches past it.
    if (StateOf(result) == Complete) Check(dataLength + FrameOverhead <= decodedLength + 1);
}

// The receive loop stops on an end byte that leaves the answer complete, or flagged with its checksum read.
bool AnswerEnds(Bytes received) {
    static std::array<std::uint8_t, MaxDecodedFrame> decoded;
    std::size_t dataLength = 0, decodedLength = 0;
    const std::uint32_t r = CheckInBuffer(received, dataLength, decoded, decodedLength);
    return !received.empty() && received.back() == EndByte &&
           (StateOf(r) == Complete || (HasErrorFlag(r) && StateOf(r) == BadChecksum));
}

// Over the bytes the receive loop ever looks at: after every prefix, the next end comes no sooner
// than the bound says.
void CheckLeastBytes(Bytes received) {
    const std::size_t n = std::min(received.size(), MeterLink::ReceiveLimit);
    std::size_t nextEnd = SIZE_MAX;
    for (std::size_t k = n + 1; k-- > 0;) {
        if (nextEnd != SIZE_MAX) Check(LeastBytesToAnswerEnd(received.first(k)) <= nextEnd - k);
        if (k > 0 && AnswerEnds(received.first(k))) nextEnd = k;
    }
}

// Kind (one of the five the program uses), address, code and data from the input.
void CheckRoundTrip(Bytes input) {
    static constexpr std::uint8_t Kinds[] = {KindSerial, KindSystem, KindGroup, KindAnswer, KindAnswerAlt};
    if (input.size() < 6) return;
    const std::uint8_t kind = Kinds[input[0] % std::size(Kinds)];
    const std::uint32_t address = static_cast<std::uint32_t>(input[1] | input[2] << 8 | input[3] << 16) |
                                  static_cast<std::uint32_t>(input[4]) << 24;
    const std::uint8_t code = input[5];
    const Bytes data = input.subspan(6, std::min(input.size() - 6, MaxDecodedFrame - FrameOverhead));

    const std::vector<std::uint8_t> plain = BuildPlainFrame(kind, address, code, data);
    std::vector<std::uint8_t> wire;
    Check(CheckOutBuffer(plain, data.size(), wire));
    std::array<std::uint8_t, MaxDecodedFrame> decoded{};
    std::size_t dataLength = 0, decodedLength = 0;
    const std::uint8_t kinds[] = {kind};
    const std::uint32_t result = DecodeFrame(wire, kinds, dataLength, decoded, decodedLength);
    Check(StateOf(result) == Complete);
    Check(dataLength == data.size() && decodedLength == plain.size());
    Check(decoded[1] == kind && decoded[CommandPos] == code);
    Check(std::equal(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(DataPos + data.size()), decoded.begin()));
    Check(std::equal(data.begin(), data.end(), decoded.begin() + DataPos));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes received(data, size);
    std::array<std::uint8_t, MaxDecodedFrame> decoded{};
    std::size_t dataLength = 0, decodedLength = 0;
    CheckResult(CheckInBuffer(received, dataLength, decoded, decodedLength), dataLength, decodedLength, decoded.size());

    // A small buffer: a frame that does not fit must be refused, never written past its end.
    std::array<std::uint8_t, 24> small{};
    constexpr std::uint8_t kinds[] = {KindSerial, KindSystem, KindGroup};
    CheckResult(DecodeFrame(received, kinds, dataLength, small, decodedLength), dataLength, decodedLength, small.size());

    CheckLeastBytes(received);
    CheckRoundTrip(received);
    return 0;
}
