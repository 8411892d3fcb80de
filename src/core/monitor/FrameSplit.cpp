#include <array>

#include "link/FrameCodec.h"
#include "monitor/FrameDescriber.h"
#include "monitor/FrameKinds.h"

namespace lumenor {
namespace {

int DecodedState(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, MaxDecodedFrame> decoded;
    std::size_t dataLength = 0, length = 0;
    return StateOf(DecodeFrame(bytes, LineKinds, dataLength, decoded, length));
}

// A start byte followed by a frame kind, as the decoder sees one.
bool StartsFrame(std::span<const std::uint8_t> bytes, std::size_t at) {
    return at + 1 < bytes.size() && DecodedState(bytes.subspan(at, 2)) != NoStart;
}

// Where the frame starting at from ends: after its end byte, before the next frame's start, or at
// the end of the bytes. The decoder reads the frame once: a run of end bytes that end nothing (a
// line of 8C) costs no more than any other bytes.
std::size_t FrameEnd(std::span<const std::uint8_t> bytes, std::size_t from) {
    std::size_t next = from + 2;
    while (next < bytes.size() && !StartsFrame(bytes, next)) ++next;
    const std::size_t length = FirstFrameEnd(bytes.subspan(from, next - from), LineKinds);
    return length > 0 ? from + length : next;
}

}  // namespace

bool FrameEnded(std::span<const std::uint8_t> frame) { return DecodedState(frame) >= BadChecksumField; }

std::vector<FramePiece> SplitFrames(std::span<const std::uint8_t> bytes) {
    std::vector<FramePiece> pieces;
    std::size_t noise = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        if (!StartsFrame(bytes, at)) {
            ++at;
            continue;
        }
        if (noise < at) pieces.push_back({noise, at, false});
        const std::size_t end = FrameEnd(bytes, at);
        pieces.push_back({at, end, true});
        at = noise = end;
    }
    if (noise < bytes.size()) pieces.push_back({noise, bytes.size(), false});
    return pieces;
}

}  // namespace lumenor
