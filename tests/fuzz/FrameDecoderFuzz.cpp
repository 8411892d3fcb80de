// Arbitrary received streams through the answer decoder and the request decoder: no read or write
// outside the buffers, a decoded length that fits, a well-formed result word.
#include <array>
#include <cstdlib>

#include "link/FrameCodec.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckResult(std::uint32_t result, std::size_t dataLength, std::size_t decodedLength, std::size_t capacity) {
    using namespace lumenor;
    Check(StateOf(result) <= Complete);
    Check(decodedLength <= capacity);
    Check(result >> 25 == 0);                                  // nothing above the error flag
    if (!HasErrorFlag(result)) Check((result & ~0xFFu) == 0);  // no error code without the flag
    // A checksum-correct frame whose command code is an unescaped data end marker completes one
    // byte short of the shortest frame (with data length 0); the data field never reaches past it.
    if (StateOf(result) == Complete) Check(dataLength + FrameOverhead <= decodedLength + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumenor;
    const std::span<const std::uint8_t> received(data, size);
    std::array<std::uint8_t, MaxDecodedFrame> decoded{};
    std::size_t dataLength = 0, decodedLength = 0;
    CheckResult(CheckInBuffer(received, dataLength, decoded, decodedLength), dataLength, decodedLength, decoded.size());

    // A small buffer: a frame that does not fit must be refused, never written past its end.
    std::array<std::uint8_t, 24> small{};
    constexpr std::uint8_t kinds[] = {KindSerial, KindSystem, KindGroup};
    CheckResult(DecodeFrame(received, kinds, dataLength, small, decodedLength), dataLength, decodedLength, small.size());
    return 0;
}
