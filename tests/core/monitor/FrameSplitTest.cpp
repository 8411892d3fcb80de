// The split of the line's bytes into frames and noise, held against the plain reading it replaces:
// every end byte judged by decoding the frame again from its start. The two must agree on every
// input, random or built to sit on the decoder's edges.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <tuple>

#include "core/monitor/MonitorFrames.h"
#include "link/CommandTable.h"
#include "monitor/FrameDescriber.h"
#include "monitor/FrameKinds.h"

namespace lumenor::test {
namespace {

using Pieces = std::vector<std::tuple<std::size_t, std::size_t, bool>>;

// The reference: slow (it decodes the frame again at each of its end bytes) but plainly right.
namespace plain {

int State(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, MaxDecodedFrame> decoded;
    std::size_t dataLength = 0, length = 0;
    return StateOf(DecodeFrame(bytes, LineKinds, dataLength, decoded, length));
}

bool StartsFrame(std::span<const std::uint8_t> bytes, std::size_t at) {
    return at + 1 < bytes.size() && State(bytes.subspan(at, 2)) != NoStart;
}

std::size_t FrameEnd(std::span<const std::uint8_t> bytes, std::size_t from) {
    for (std::size_t k = from + 2; k < bytes.size(); ++k) {
        if (StartsFrame(bytes, k)) return k;
        if (bytes[k] == EndByte && State(bytes.subspan(from, k + 1 - from)) >= BadChecksumField) return k + 1;
    }
    return bytes.size();
}

Pieces Split(std::span<const std::uint8_t> bytes) {
    Pieces pieces;
    std::size_t noise = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        if (!StartsFrame(bytes, at)) {
            ++at;
            continue;
        }
        if (noise < at) pieces.emplace_back(noise, at, false);
        const std::size_t end = FrameEnd(bytes, at);
        pieces.emplace_back(at, end, true);
        at = noise = end;
    }
    if (noise < bytes.size()) pieces.emplace_back(noise, bytes.size(), false);
    return pieces;
}

// The shortest start of the bytes that the decoder reports as an ended frame.
std::size_t FirstEnd(std::span<const std::uint8_t> bytes) {
    for (std::size_t n = 1; n <= bytes.size(); ++n)
        if (State(bytes.first(n)) >= BadChecksumField) return n;
    return 0;
}

}  // namespace plain

Pieces Split(std::span<const std::uint8_t> bytes) {
    Pieces pieces;
    for (const FramePiece& p : SplitFrames(bytes)) pieces.emplace_back(p.From, p.To, p.IsFrame);
    return pieces;
}

// Bytes drawn mostly from those that mean something to the decoder, so frames start, escape, reach
// their marker and end often.
Bytes RandomBytes(std::mt19937& random, std::size_t size) {
    static constexpr std::uint8_t Telling[] = {StartByte, KindSerial, KindSystem, KindGroup, KindAnswer,
                                               KindAnswerAlt, DataEndMarker, EndByte, EscapeByte, 0, 1, 2, 3};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(Telling)) + 3);
    std::uniform_int_distribution<int> any(0, 255);
    Bytes bytes(size);
    for (std::uint8_t& b : bytes) {
        const int i = pick(random);
        b = static_cast<std::uint8_t>(i < static_cast<int>(std::size(Telling)) ? Telling[i] : any(random));
    }
    return bytes;
}

// Frames as they travel, whole and spoilt, and the shapes that cost the plain reading the most.
std::vector<Bytes> BuiltLines() {
    const Bytes request = Wire(KindSerial, 1234, Cmd::ReadGroupAddressCounter, {});
    const Bytes escaped = Wire(KindSystem, 0x8C83F780, Cmd::WriteCounterSetupSysNumber, BytesOf("80 F7 83 8C 01"));
    const Bytes answer = Wire(KindAnswer, 1234, Cmd::ReadGroupAddressCounter, BytesOf("02 01"));
    const Bytes error = Wire(KindAnswerAlt, 1234, 0x80 | Cmd::ReadGroupAddressCounter, BytesOf("01 01"));
    const Bytes group = Wire(KindGroup, 7, Cmd::WriteCounterSetupSysNumber, BytesOf("8C 8C 8C"));
    Bytes spoilt = answer;
    spoilt[spoilt.size() - 2] ^= 0x40;
    const Bytes cut(answer.begin(), answer.end() - 4);
    const Bytes longest = Join(Join(BytesOf("F7 A0"), Repeat(BytesOf("11 8C 83"), 400)), BytesOf("83 00 00 8C"));
    return {
        Join(Join(Join(Join(BytesOf("00 FF F7 12"), request), answer), cut), escaped),
        Join(Join(Join(request, request), spoilt), Join(error, group)),
        Join(BytesOf("F7 A0"), Repeat(BytesOf("8C"), 3000)),
        Join(BytesOf("F7 A0"), Repeat(BytesOf("83 8C"), 600)),
        Join(Join(BytesOf("F7 A0 01 02 03 04 83"), Repeat(BytesOf("00"), 1100)), BytesOf("83 00 00 8C")),
        Join(longest, answer),
        Join(Repeat(BytesOf("F7"), 5), Join(BytesOf("F7 50 F7 A1 80"), answer)),
        Join(BytesOf("F7 A0 01 02 03 04 83 80 02 8C 00 8C 8C"), request),
    };
}

void ExpectSame(const Bytes& bytes) {
    ASSERT_EQ(Split(bytes), plain::Split(bytes)) << HexOf(bytes);
    ASSERT_EQ(FirstFrameEnd(bytes, LineKinds), plain::FirstEnd(bytes)) << HexOf(bytes);
}

TEST(SplitFrames, AgreesWithDecodingEveryFrameAgainAtEachEndByte) {
    std::mt19937 random(20270102);
    for (int i = 0; i < 20000; ++i) ExpectSame(RandomBytes(random, random() % 160));
    for (const Bytes& line : BuiltLines()) {
        ExpectSame(line);
        // The same lines with a few bytes spoilt, cut short or run into each other.
        for (int i = 0; i < 40; ++i) {
            Bytes changed = line;
            for (int k = 0; k < 3; ++k) changed[random() % changed.size()] = RandomBytes(random, 1)[0];
            changed.resize(changed.size() - random() % std::min<std::size_t>(changed.size(), 30));
            ExpectSame(Join(changed, RandomBytes(random, random() % 40)));
        }
    }
}

}  // namespace
}  // namespace lumenor::test
