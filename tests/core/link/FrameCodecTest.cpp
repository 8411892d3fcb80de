/*
 * Checks the link codec in both directions, and the estimate of how many bytes an answer still
 * needs. Encoding tests build a plain frame, turn it into wire bytes and compare hex text.
 * Decoding tests feed in wire bytes, whole, cut short or damaged, and compare the result word, the
 * decoded bytes and the data length. Encode and Decode wrap the codec calls for this, and Word
 * builds the expected result. The last tests hold LeastBytesToAnswerEnd against the points where
 * decoding shows that an answer ends.
 */
#include "link/FrameCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/Bytes.h"

namespace lumenor {
namespace {

using test::Bytes;
using test::BytesOf;
using test::HexOf;

// The data length goes in separately because data may itself hold 0x83, so the marker cannot be
// found by searching the plain frame. A refused frame is recorded as a failure but does not stop
// the test; the caller then compares whatever is in out.
Bytes Encode(const Bytes& plain, std::size_t dataLength) {
    Bytes out;
    EXPECT_TRUE(CheckOutBuffer(plain, dataLength, out));
    return out;
}

Bytes EncodeFrame(std::uint8_t kind, std::uint32_t address, std::uint8_t code, const Bytes& data) {
    return Encode(BuildPlainFrame(kind, address, code, data), data.size());
}

struct Decoded {
    std::uint32_t result = 0;
    std::size_t dataLength = 0;
    Bytes bytes;
};

// The buffer is sized to capacity before the call because the decoder writes into it and cannot
// grow it. Afterwards it is cut to the decoded length; the min keeps a reported length above
// capacity from padding the result with zeros that were never decoded.
Decoded Decode(const Bytes& received, std::size_t capacity = MaxDecodedFrame) {
    Decoded d;
    d.bytes.assign(capacity, 0);
    std::size_t length = 0;
    d.result = CheckInBuffer(received, d.dataLength, d.bytes, length);
    d.bytes.resize(std::min(length, capacity));
    return d;
}

// Builds the expected result: state in the low bits, error code from bit 8 up, plus the flag bit.
// Code 0x1234 contributes 0x123400. Without the flag the code is dropped, so callers may pass one
// that has no meaning.
std::uint32_t Word(int state, bool errorFlag = false, std::uint16_t errorCode = 0) {
    return static_cast<std::uint32_t>(state) |
           (errorFlag ? (static_cast<std::uint32_t>(errorCode) << 8) | ErrorFlagBit : 0);
}

// ---------------------------------------------------------------------------------------------
// Encoding

struct EncodeCase {
    const char* name;
    std::uint8_t kind;
    std::uint32_t address;
    std::uint8_t code;
    Bytes data;
    // Compared as text with the output of HexOf, so it has to keep that format: upper-case pairs
    // with single spaces between them.
    const char* wire;
};

TEST(FrameEncode, KnownFramesByteForByte) {
    // The checksum is sent low byte first and summed over the bytes as sent, from the start byte
    // through the marker. In the first case F7+50+01+83 = 0x1CB, sent as CB 01. In the second,
    // address 0x0183F780 goes out low byte first as 80 00 80 03 80 01 01, and the sum 0x3E6
    // includes those escape bytes; summing the plain bytes would give 0x466.
    const EncodeCase cases[] = {
        {"check meter, serial address 0", KindSerial, 0, 0x00, {0x01}, "F7 50 00 00 00 00 00 01 83 CB 01 8C"},
        {"system address and data need escaping", KindSystem, 25425792, 0x14, {0x8C, 0, 0, 0},
         "F7 51 80 00 80 03 80 01 01 14 80 02 00 00 00 83 E6 03 8C"},
        {"checksum low byte 0x8C is escaped", KindAnswer, 0, 0x05, {0x6D},
         "F7 A0 00 00 00 00 05 6D 83 80 02 02 8C"},
        {"error answer", KindAnswer, 3141592, 0x80, {0x01, 0x00},
         "F7 A0 D8 EF 2F 00 80 00 01 00 83 91 04 8C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HexOf(EncodeFrame(c.kind, c.address, c.code, c.data)), c.wire);
    }
}

// A plain frame is unescaped and carries zeros where the checksum will go. With no data it is 11
// bytes: start, kind, four address bytes, code, marker, two checksum bytes and end. Data therefore
// starts at index 7 and the marker sits at 7 plus the data length, which later tests index by.
TEST(FrameEncode, PlainFrameLayout) {
    EXPECT_EQ(HexOf(BuildPlainFrame(KindSystem, 25425792, 0x14, BytesOf("8C 00 00 00"))),
              "F7 51 80 F7 83 01 14 8C 00 00 00 83 00 00 8C");
    EXPECT_EQ(HexOf(BuildPlainFrame(KindGroup, 0x1234, 0x40, {})), "F7 52 34 12 00 00 40 83 00 00 8C");
}

TEST(FrameEncode, ChecksumAndEndByteAreGeneratedNotCopied) {
    Bytes plain = BuildPlainFrame(KindSerial, 0, 0x00, BytesOf("01"));
    // Overwrites the two checksum bytes and the end byte with 0xF7. Had the encoder copied any of
    // them, the wire bytes would differ from those of an untouched frame.
    std::fill(plain.end() - 3, plain.end(), std::uint8_t{0xF7});
    plain.push_back(0x55);  // nothing after the data end marker is read
    EXPECT_EQ(HexOf(Encode(plain, 1)), "F7 50 00 00 00 00 00 01 83 CB 01 8C");
}

TEST(FrameEncode, ChecksumHighByteIsEscapedAndSumWrapsAt16Bits) {
    // Base sum F7+A0+05+83 = 0x21F; each 0xFF data byte adds 0xFF.
    struct Case {
        std::size_t ffCount;
        // With 127 bytes the sum is 543 + 127 * 255 = 32928 = 0x80A0, whose high byte equals the
        // escape byte and so goes out as 80 00. With 300 bytes it is 77043 = 0x12CF3, and only the
        // low 16 bits are sent.
        const char* tail;  // checksum bytes as sent, then the end byte
    } cases[] = {
        {127, "A0 80 00 8C"},  // 0x80A0
        {300, "F3 2C 8C"},     // 0x12CF3 -> 0x2CF3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ffCount);
        const Bytes wire = EncodeFrame(KindAnswer, 0, 0x05, Bytes(c.ffCount, 0xFF));
        const Bytes tail = BytesOf(c.tail);
        // Has to be an ASSERT: with a shorter wire the iterator subtraction below would reach
        // before the beginning of the vector.
        ASSERT_GE(wire.size(), tail.size());
        EXPECT_EQ(HexOf(Bytes(wire.end() - static_cast<std::ptrdiff_t>(tail.size()), wire.end())), c.tail);
        const Decoded d = Decode(wire);
        EXPECT_EQ(d.result, Word(Complete));
    }
}

// Both bytes of an escape pair carry the index of the one plain byte they stand for, so origins is
// as long as the wire and its values never step back. The second call reuses out and origins,
// which also shows that old contents are replaced rather than appended to.
TEST(FrameEncode, OriginsMapEveryWireByteToItsPlainPosition) {
    const Bytes plain = BuildPlainFrame(KindAnswer, 0, 0x05, BytesOf("6D"));
    Bytes out;
    std::vector<std::size_t> origins;
    ASSERT_TRUE(CheckOutBuffer(plain, 1, out, &origins));
    // F7 A0 00 00 00 00 05 6D 83 [80 02] 02 8C
    const std::vector<std::size_t> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 10, 11};
    EXPECT_EQ(origins, expected);

    const Bytes escapedPlain = BuildPlainFrame(KindSystem, 25425792, 0x14, BytesOf("8C 00 00 00"));
    ASSERT_TRUE(CheckOutBuffer(escapedPlain, 4, out, &origins));
    // F7 51 [80 00] [80 03] [80 01] 01 14 [80 02] 00 00 00 83 E6 03 8C
    const std::vector<std::size_t> expected2{0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14};
    EXPECT_EQ(origins, expected2);
    EXPECT_EQ(origins.size(), out.size());
}

// ---------------------------------------------------------------------------------------------
// Decoding

struct DecodeCase {
    const char* name;
    const char* received;
    std::uint32_t result;
    const char* decoded;
    // Counts data bytes after unescaping, and stays 0 until the marker has been read.
    std::size_t dataLength;
};

TEST(FrameDecode, StatesAndUnescaping) {
    // Positions count decoded bytes, not received ones: the seventh is the command code, and a raw
    // 0x83 counts as the marker only from there on. In "raw 0x83 ends the data" the pair 80 01
    // becomes one byte at index 7 and the marker lands at index 8, so the data length is 1. Bit
    // 0x80 of the code raises the error flag at once, but the error code stays 0 until the marker
    // shows which two bytes precede it, low byte first: 34 12 gives 0x1234.
    const DecodeCase cases[] = {
        {"nothing received", "", Word(NoStart), "", 0},
        {"no start sequence: kind 0x50 is not an answer", "00 50 F7 50 00 A0 83 8C", Word(NoStart), "", 0},
        {"start sequence alone", "F7 A0", Word(AddressRead), "F7 A0", 0},
        {"bytes before the start sequence are skipped", "11 F7 22 F7 A1 01", Word(AddressRead), "F7 A1 01", 0},
        {"seventh decoded byte is the command code", "F7 A0 01 02 03 04 05", Word(CommandRead),
         "F7 A0 01 02 03 04 05", 0},
        {"command code arriving as an escape pair; flag without code before the marker",
         "F7 A0 01 02 03 04 80 00", Word(CommandRead, true, 0), "F7 A0 01 02 03 04 80", 0},
        {"escaped 0x83 does not end the data", "F7 A0 01 02 03 04 05 80 01", Word(CommandRead),
         "F7 A0 01 02 03 04 05 83", 0},
        {"raw 0x83 ends the data", "F7 A0 01 02 03 04 05 80 01 83", Word(MarkerRead),
         "F7 A0 01 02 03 04 05 83 83", 1},
        {"raw 0x83 before the command code is no marker", "F7 A0 01 83 02 03 04", Word(CommandRead),
         "F7 A0 01 83 02 03 04", 0},
        {"raw 0x8C before the marker is no end byte", "F7 A0 01 02 03 04 05 8C", Word(CommandRead),
         "F7 A0 01 02 03 04 05 8C", 0},
        {"escape byte with code 5 stays two bytes", "F7 A0 01 02 03 04 05 80 05 83", Word(MarkerRead),
         "F7 A0 01 02 03 04 05 80 05 83", 2},
        {"escape byte with code 4 stays two bytes", "F7 A0 01 02 03 04 05 80 04 83", Word(MarkerRead),
         "F7 A0 01 02 03 04 05 80 04 83", 2},
        {"two escape pairs in a row", "F7 A0 01 02 03 04 05 80 00 80 01 83", Word(MarkerRead),
         "F7 A0 01 02 03 04 05 80 83 83", 2},
        {"an escape code cannot start another pair", "F7 A0 01 02 03 04 05 80 00 00 83", Word(MarkerRead),
         "F7 A0 01 02 03 04 05 80 00 83", 2},
        {"complete answer of kind A1", "F7 A1 01 02 03 04 05 80 01 83 AB 02 8C", Word(Complete),
         "F7 A1 01 02 03 04 05 83 83 AB 02 8C", 1},
        {"checksum low byte 0x8C sent as 80 02", "F7 A0 00 00 00 00 05 6D 83 80 02 02 8C", Word(Complete),
         "F7 A0 00 00 00 00 05 6D 83 8C 02 8C", 1},
        {"checksum is summed over the escaped address bytes", "F7 A0 80 00 80 03 80 01 01 14 83 B3 03 8C",
         Word(Complete), "F7 A0 80 F7 83 01 14 83 B3 03 8C", 0},
        {"escaped F7 followed by A0 in the data is no start sequence",
         "F7 A0 00 00 00 00 05 80 03 A0 83 42 03 8C", Word(Complete), "F7 A0 00 00 00 00 05 F7 A0 83 42 03 8C", 2},
        {"error answer", "F7 A0 D8 EF 2F 00 80 00 01 00 83 91 04 8C", Word(Complete, true, 0x0001),
         "F7 A0 D8 EF 2F 00 80 01 00 83 91 04 8C", 2},
        {"error code: high byte just before the marker", "F7 A0 00 00 00 00 80 00 34 12 83", Word(MarkerRead, true, 0x1234),
         "F7 A0 00 00 00 00 80 34 12 83", 2},
        {"one checksum byte", "F7 A0 00 00 00 00 05 83 1F 8C", Word(BadChecksumField),
         "F7 A0 00 00 00 00 05 83 1F 8C", 0},
        {"three checksum bytes", "F7 A0 00 00 00 00 05 83 1F 02 00 8C", Word(BadChecksumField),
         "F7 A0 00 00 00 00 05 83 1F 02 00 8C", 0},
        {"wrong checksum", "F7 A0 00 00 00 00 05 83 1F 03 8C", Word(BadChecksum), "F7 A0 00 00 00 00 05 83 1F 03 8C", 0},
        {"wrong checksum with error flag still reports the code", "F7 A0 00 00 00 00 80 00 01 00 83 00 00 8C",
         Word(BadChecksum, true, 0x0001), "F7 A0 00 00 00 00 80 01 00 83 00 00 8C", 2},
        {"a new start sequence discards the partial frame",
         "F7 A0 09 09 09 09 89 01 02 83 00 F7 A0 00 00 00 00 05 83 1F 02 8C", Word(Complete),
         "F7 A0 00 00 00 00 05 83 1F 02 8C", 0},
        {"a new start sequence clears the error flag", "F7 A0 09 09 09 09 89 01 02 83 F7 A1 01", Word(AddressRead),
         "F7 A1 01", 0},
        {"a new start sequence clears the error code", "F7 A0 09 09 09 09 89 01 02 83 F7 A0 00 00 00 00 80 00",
         Word(CommandRead, true, 0), "F7 A0 00 00 00 00 80", 0},
        {"echo of a kind-0x50 request, then an A1 answer",
         "F7 50 00 00 00 00 00 01 83 CB 01 8C F7 A1 00 00 00 00 00 83 1B 02 8C", Word(Complete),
         "F7 A1 00 00 00 00 00 83 1B 02 8C", 0},
        {"echo of a kind-0x51 request, then an A0 answer",
         "F7 51 80 00 80 03 80 01 01 14 83 64 03 8C F7 A0 80 00 80 03 80 01 01 14 83 B3 03 8C", Word(Complete),
         "F7 A0 80 F7 83 01 14 83 B3 03 8C", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(BytesOf(c.received));
        EXPECT_EQ(d.result, c.result);
        EXPECT_EQ(HexOf(d.bytes), c.decoded);
        EXPECT_EQ(d.dataLength, c.dataLength);
    }
}

TEST(FrameDecode, EveryShorterPrefixOfAnAnswerIsIncomplete) {
    // The exchange decodes again after every byte; it must not see a complete answer early.
    const Bytes wire = EncodeFrame(KindAnswer, 0x8C83F780, 0x83, BytesOf("80 83 8C F7 00 8C"));
    for (std::size_t n = 0; n < wire.size(); ++n) {
        const Decoded d = Decode(Bytes(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_LT(StateOf(d.result), Complete) << "prefix of " << n << " bytes";
    }
    EXPECT_EQ(StateOf(Decode(wire).result), Complete);
}

TEST(FrameDecode, RandomFramesSurviveTheRoundTrip) {
    // The fixed seed makes a failing trial repeatable by its number.
    std::mt19937 rng(20140307);
    // Half of the bytes come from the framing values, escape codes and answer kinds. Uniform bytes
    // would hit these too rarely to exercise escaping at length.
    auto byte = [&] {
        static constexpr std::uint8_t Special[] = {0x80, 0x83, 0x8C, 0xF7, 0x00, 0x01, 0x02, 0x03, 0xA0, 0xA1};
        return (rng() % 2) ? Special[rng() % std::size(Special)] : static_cast<std::uint8_t>(rng());
    };
    for (int trial = 0; trial < 500; ++trial) {
        const std::uint8_t kind = (rng() % 2) ? KindAnswer : KindAnswerAlt;
        std::uint32_t address = 0;
        for (int i = 0; i < 4; ++i) address |= static_cast<std::uint32_t>(byte()) << (8 * i);
        const std::uint8_t code = byte();
        Bytes data(rng() % 65);
        for (auto& b : data) b = byte();
        const std::size_t n = data.size();
        SCOPED_TRACE("trial " + std::to_string(trial) + ", n = " + std::to_string(n));

        const Bytes plain = BuildPlainFrame(kind, address, code, data);
        const Bytes wire = Encode(plain, n);
        // The worst case doubles each byte that may be escaped: start, kind, marker and end stay
        // single (4), while address (8), code (2), checksum (4) and data (2n) double, which gives
        // 2n + 18.
        EXPECT_LE(wire.size(), 2 * n + 18);
        // The framing values appear raw only in their own places.
        EXPECT_EQ(std::count(wire.begin(), wire.end(), StartByte), 1);
        EXPECT_EQ(wire.front(), StartByte);
        EXPECT_EQ(std::count(wire.begin(), wire.end(), DataEndMarker), 1);
        EXPECT_EQ(std::count(wire.begin(), wire.end(), EndByte), 1);
        EXPECT_EQ(wire.back(), EndByte);

        Bytes received;
        // A request echo in front must be skipped. Its kind does not open an answer, and an 0xF7
        // in its address or data is sent as 80 03, so no false start sequence can appear inside
        // it.
        if (rng() % 2) received = EncodeFrame((rng() % 2) ? KindSerial : KindSystem, address, code, data);  // echo
        received.insert(received.end(), wire.begin(), wire.end());
        const Decoded d = Decode(received);

        const bool flagged = (code & 0x80) != 0;
        // The marker is at n + 7, so these are the two bytes right before it. With n = 2 they are
        // the data; with n = 0 they are the top address byte and the command code, which the
        // decoder reports just the same. Word ignores the value when the code carries no flag.
        const auto errorCode = static_cast<std::uint16_t>(plain[n + 6] << 8 | plain[n + 5]);
        EXPECT_EQ(d.result, Word(Complete, flagged, errorCode));
        EXPECT_EQ(d.dataLength, n);
        ASSERT_EQ(d.bytes.size(), n + FrameOverhead);
        // Compares up to and including the marker. The checksum bytes are left out because the
        // plain frame holds zeros there while the decoded one holds the real sum.
        EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(n + 8), d.bytes.begin()));
        EXPECT_EQ(d.bytes.back(), EndByte);
    }
}

// A decoded-answer buffer placed between guard bytes.
class GuardedBuffer {
public:
    // Fills everything with the guard value, the usable middle included. A size of 0 is allowed
    // and leaves the two guards side by side, so even a single written byte shows.
    explicit GuardedBuffer(std::size_t size) : storage_(size + 2 * Guard, GuardValue), size_(size) {}
    // A view into storage_, valid only while this object lives.
    std::span<std::uint8_t> Span() { return std::span(storage_).subspan(Guard, size_); }
    bool GuardsIntact() const {
        return std::all_of(storage_.begin(), storage_.begin() + Guard, [](auto b) { return b == GuardValue; }) &&
               std::all_of(storage_.end() - Guard, storage_.end(), [](auto b) { return b == GuardValue; });
    }

private:
    // Signed so that it can be added to and taken from iterators without a cast.
    static constexpr std::ptrdiff_t Guard = 64;
    static constexpr std::uint8_t GuardValue = 0x5A;
    std::vector<std::uint8_t> storage_;
    std::size_t size_;
};

TEST(FrameDecode, EscapeFloodStaysInsideTheBuffer) {
    Bytes flood = BytesOf("F7 A0");
    // The 511 pairs take 1022 bytes on the wire but decode to 511, so with the start sequence 1024
    // received bytes become 513. The seventh decoded byte is 0x80, hence the error flag with code
    // 0 expected below.
    for (int i = 0; i < 511; ++i) flood.insert(flood.end(), {0x80, 0x00});
    ASSERT_EQ(flood.size(), 1024u);

    for (std::size_t capacity : {std::size_t{1024}, std::size_t{16}}) {
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        GuardedBuffer buffer(capacity);
        std::size_t dataLength = 0, length = 0;
        const std::uint32_t result = CheckInBuffer(flood, dataLength, buffer.Span(), length);
        EXPECT_TRUE(buffer.GuardsIntact());
        EXPECT_LE(length, capacity);
        EXPECT_NE(StateOf(result), Complete);
        EXPECT_EQ(dataLength, 0u);
        if (capacity == 1024) {
            EXPECT_EQ(result, Word(CommandRead, true, 0));
            EXPECT_EQ(length, 513u);
        }
    }
}

TEST(FrameDecode, AnswerLongerThanTheBufferIsNeverComplete) {
    const Bytes wire = EncodeFrame(KindAnswer, 0x00F78380, 0x05, BytesOf("8C 01 02 03 04 83"));
    // What has to fit is the decoded length, 6 + 11 = 17, although five escape pairs make the wire
    // 22 bytes long. The loop runs from an empty buffer to two bytes beyond the need, so both
    // sides of the limit are tried.
    const std::size_t frameLength = 6 + FrameOverhead;
    for (std::size_t capacity = 0; capacity <= frameLength + 2; ++capacity) {
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        GuardedBuffer buffer(capacity);
        std::size_t dataLength = 0, length = 0;
        const std::uint32_t result = CheckInBuffer(wire, dataLength, buffer.Span(), length);
        EXPECT_TRUE(buffer.GuardsIntact());
        EXPECT_LE(length, capacity);
        EXPECT_EQ(StateOf(result) == Complete, capacity >= frameLength);
    }
}

TEST(FrameDecode, RandomNoiseStaysInsideASmallBuffer) {
    std::mt19937 rng(1899);
    // Mostly framing values, so the noise keeps opening, escaping and restarting frames instead of
    // being skipped as bytes before a start.
    static constexpr std::uint8_t Pool[] = {0xF7, 0xA0, 0xA1, 0x80, 0x00, 0x01, 0x02, 0x03, 0x83, 0x8C, 0x55};
    for (int trial = 0; trial < 300; ++trial) {
        Bytes noise(1 + rng() % 1024);
        for (auto& b : noise) b = Pool[rng() % std::size(Pool)];
        GuardedBuffer buffer(32);
        std::size_t dataLength = 0, length = 0;
        CheckInBuffer(noise, dataLength, buffer.Span(), length);
        ASSERT_TRUE(buffer.GuardsIntact()) << "trial " << trial;
        ASSERT_LE(length, 32u) << "trial " << trial;
    }
}

// A raw 0x83 as command code is taken as the data end marker with only seven bytes decoded; the
// data length must not wrap around (callers bound their copies of the data field by it).
TEST(FrameDecode, DataLengthNeverExceedsTheDecodedAnswer) {
    std::size_t dataLength = 0, length = 0;
    Bytes decoded(MaxDecodedFrame);
    // The sum F7+A0+01+02+03+04+83 = 0x224 matches, so this does count as complete. The marker is
    // at index 6, and 6 - 7 in an unsigned length would wrap to a huge value. As a code, 0x83 also
    // raises the flag, and the two bytes before the marker, 03 04, read as error code 0x0403.
    const std::uint32_t result = CheckInBuffer(BytesOf("F7 A0 01 02 03 04 83 24 02 8C"), dataLength, decoded, length);
    EXPECT_EQ(result, Word(Complete, true, 0x0403));
    EXPECT_EQ(length, 10u);
    EXPECT_LE(dataLength, length);
}

TEST(FrameDecode, DecodeFrameAcceptsOnlyTheGivenKinds) {
    const Bytes request = BytesOf("F7 50 00 00 00 00 00 01 83 CB 01 8C");
    const std::uint8_t requestKinds[] = {KindSerial, KindSystem, KindGroup};
    std::size_t dataLength = 0, length = 0;
    Bytes decoded(64);
    EXPECT_EQ(DecodeFrame(request, requestKinds, dataLength, decoded, length), Word(Complete));
    EXPECT_EQ(dataLength, 1u);
    EXPECT_EQ(length, request.size());
    // The same bytes through CheckInBuffer find no start, since that call takes only the answer
    // kinds A0 and A1.
    EXPECT_EQ(CheckInBuffer(request, dataLength, decoded, length), Word(NoStart));
}

// ---------------------------------------------------------------------------------------------
// How many more bytes an answer needs at the least: the receive loop sleeps that long, less one
// byte, so a bound too high would hold a finished answer back.

TEST(FrameLeastBytes, ExactAlongAnAnswerWithoutEscapes) {
    // With nothing received the bound is 10, not the 11 bytes of an empty frame, because a raw
    // 0x83 in the place of the command code already counts as the marker. For the same reason it
    // falls to 4 after the last address byte and stays there through code and data, since the
    // marker may come next at any point.
    const Bytes wire = EncodeFrame(KindAnswer, 0x04030201, 0x05, BytesOf("11 22 33 44"));
    ASSERT_EQ(wire.size(), 15u);
    // Nothing, start, kind, address; code and data wait for marker, two checksum bytes and end.
    const std::size_t expected[] = {10, 9, 8, 7, 6, 5, 4, 4, 4, 4, 4, 4, 3, 2, 1};
    for (std::size_t k = 0; k < wire.size(); ++k)
        EXPECT_EQ(LeastBytesToAnswerEnd(std::span(wire).first(k)), expected[k]) << "after " << k << " bytes";
}

// A wrong end byte leaves the tail after the marker counting on: one more end byte, three decoded
// bytes after the marker, still ends the answer.
TEST(FrameLeastBytes, DamagedFramesStillEndWhereTheBoundAllows) {
    // Code 0x85 carries the error flag, so a wrong sum ends the answer too and only the position
    // of the end byte matters. In the first case 8C is the first byte after the marker; one more
    // byte and then an end byte in third place finish it, hence 2.
    const struct {
        const char* received;
        std::size_t least;
    } cases[] = {
        {"F7 A0 01 02 03 04 85 83 8C", 2},
        {"F7 A0 01 02 03 04 85 83 8C 11", 1},
        {"F7 A0 01 02 03 04 85 83 8C 8C", 1},
        {"F7 A0 01 02 03 04 85 83 11 22 33", 4},     // too far: only a new marker helps
        {"F7 A0 01 02 03 04 85 83 11 22 8C 8C", 4},  // past an ended answer
        {"F7 A0 01 02 03 04 85 83 11 80", 1},        // an escape byte: the pair may still close
        {"F7 A0 01 02 03 04 85 83 11 22 F7", 4},     // a start byte inside: its frame is longer
    };
    for (const auto& c : cases) EXPECT_EQ(LeastBytesToAnswerEnd(BytesOf(c.received)), c.least) << c.received;
}

// The receive loop stops on an end byte that leaves the answer complete, or flagged with its
// checksum read (a flagged answer is never retried, whatever its sum).
bool AnswerEnds(std::span<const std::uint8_t> received) {
    // Static because the continuation test calls this millions of times and would otherwise
    // allocate a buffer on each call. Nothing is read back from it here.
    static Bytes decoded(MaxDecodedFrame);
    std::size_t dataLength = 0, length = 0;
    const std::uint32_t r = CheckInBuffer(received, dataLength, decoded, length);
    // The empty check must come before back(). BadChecksumField is not accepted even with the
    // flag: there the end byte stands at the wrong distance from the marker, and the loop reads
    // on.
    return !received.empty() && received.back() == EndByte &&
           (StateOf(r) == Complete || (HasErrorFlag(r) && StateOf(r) == BadChecksum));
}

// Every way a frame on the line gets damaged, applied at a random place.
Bytes Damaged(Bytes piece, std::mt19937& rng) {
    // The + 1 lets a position fall after the last byte and keeps the divisor above zero when an
    // earlier cut left the piece empty.
    const auto at = [&] { return piece.begin() + static_cast<std::ptrdiff_t>(rng() % (piece.size() + 1)); };
    switch (rng() % 8) {
        case 0: piece.insert(at(), EndByte); break;                    // misplaced end byte
        case 1: piece.insert(at(), DataEndMarker); break;              // misplaced marker
        // Gives 4 to 255, leaving out codes 0 to 3, which would form a valid pair.
        case 2: piece.insert(at(), {EscapeByte, static_cast<std::uint8_t>(4 + rng() % 252)}); break;  // bad escape
        case 3: piece.insert(at(), EscapeByte); break;                 // lone escape byte
        case 4: piece.resize(rng() % (piece.size() + 1)); break;       // cut short
        case 5: piece.insert(at(), static_cast<std::uint8_t>(rng())); break;  // noise inside
        case 6: piece.insert(at(), {StartByte, (rng() % 2) ? KindAnswer : KindAnswerAlt}); break;  // start inside
        default: piece.insert(at(), StartByte); break;
    }
    return piece;
}

TEST(FrameLeastBytes, NeverAboveWhatRandomStreamsStillNeed) {
    std::mt19937 rng(20261215);
    auto byte = [&] {
        static constexpr std::uint8_t Special[] = {0x80, 0x83, 0x8C, 0xF7, 0x00, 0x01, 0x02, 0x03, 0xA0, 0xA1};
        return (rng() % 2) ? Special[rng() % std::size(Special)] : static_cast<std::uint8_t>(rng());
    };
    int ends = 0;
    for (int trial = 0; trial < 400; ++trial) {
        // Noise, whole and damaged frames of both kinds, flagged or not, back to back.
        Bytes stream;
        for (int part = 0; part < 4; ++part) {
            Bytes data(rng() % 12);
            for (auto& b : data) b = byte();
            const std::uint8_t code = (rng() % 2) ? 0x05 : byte();
            Bytes piece = EncodeFrame((rng() % 2) ? KindAnswer : KindAnswerAlt, rng(), code, data);
            for (unsigned damage = rng() % 3; damage > 0; --damage) piece = Damaged(piece, rng);
            if (rng() % 3 == 0) piece.insert(piece.begin(), byte());
            stream.insert(stream.end(), piece.begin(), piece.end());
        }
        std::size_t nextEnd = SIZE_MAX;
        // Walks backwards so that nextEnd is the closest end after k. The bound is checked before
        // k itself may become the end, because it speaks of bytes still to come. With ends at 13
        // and 30, the bound at 13 is held against 17 and the bound at 12 against 1. Prefixes
        // beyond the last end have nothing to be compared with and are skipped.
        for (std::size_t k = stream.size() + 1; k-- > 0;) {
            if (nextEnd != SIZE_MAX) {
                EXPECT_LE(LeastBytesToAnswerEnd(std::span(stream).first(k)), nextEnd - k)
                    << "trial " << trial << ", after " << k << " of " << HexOf(stream);
            }
            if (k > 0 && AnswerEnds(std::span(stream).first(k))) nextEnd = k, ++ends;
        }
    }
    EXPECT_GT(ends, 400) << "the streams must hold ends to check the bound against";
}

// Every continuation over the framing bytes (an ordinary byte, an escape code) of each starting
// point, to a depth: no answer may end sooner after any prefix than its bound says.
TEST(FrameLeastBytes, NeverAboveWhatAnyContinuationNeeds) {
    // 0x01 serves both as an ordinary byte and as the escape code for 0x83. Six values to depth 7
    // make about 336,000 streams for each start, and one more level would multiply that by six.
    constexpr std::uint8_t Alphabet[] = {StartByte, KindAnswer, EscapeByte, DataEndMarker, EndByte, 0x01};
    const struct {
        const char* start;
        std::size_t depth;
    } starts[] = {
        {"F7 A0 01 02", 7},
        {"F7 A0 01 02 03 04 85", 7},
        {"F7 A0 01 02 03 04 85 83", 7},
        {"F7 A0 01 02 03 04 85 83 8C", 7},          // end byte in the wrong place
        {"F7 A0 01 02 03 04 85 83 8C 11", 7},
        {"F7 A0 01 02 03 04 85 83 11 22 33", 7},    // tail too long
        {"F7 A0 01 02 03 04 85 83 11 22 8C", 7},    // flagged, ended
        {"F7 A0 01 02 03 04 05 83 11 22 8C", 7},    // wrong sum
        {"F7 A0 01 02 03 04 05 80 05 83 80", 7},    // bad escape, pending escape
        {"F7 A0 01 02 03 04 05 83 80 01", 7},       // escaped marker after the marker
        {"F7 A0 01 F7 A1 02 03 04 83 11", 7},       // a start inside a frame
    };
    std::size_t ends = 0;
    for (const auto& s : starts) {
        SCOPED_TRACE(s.start);
        Bytes stream = BytesOf(s.start);
        // The latest end any prefix's bound allows to be the first: depth + bound, largest so far.
        std::vector<std::size_t> needed{0};
        // A bound given early still holds later, so the maximum is kept. After F7 A0 01 02 03 04
        // 85 the first seven prefixes each allow an end at length 10, but the whole start needs 7
        // + 4 = 11, so an end at 10 would be too soon.
        for (std::size_t k = 0; k <= stream.size(); ++k)
            needed.push_back(std::max(needed.back(), k + LeastBytesToAnswerEnd(std::span(stream).first(k))));
        const std::size_t base = stream.size();
        std::string tooSoon;  // the first stream that ends before a prefix's bound
        // A std::function because the lambda has to call itself by name. Both vectors serve as
        // stacks shared by all levels: each push is undone after the recursive call, so the next
        // byte starts from the same prefix.
        std::function<void()> walk = [&] {
            if (stream.size() == base + s.depth || !tooSoon.empty()) return;
            for (const std::uint8_t b : Alphabet) {
                stream.push_back(b);
                if (AnswerEnds(stream)) {
                    ++ends;
                    if (stream.size() < needed.back()) tooSoon = HexOf(stream);
                }
                // Pushed only after the end check above, since the bound of the current stream
                // concerns later ends and not one at its own last byte.
                needed.push_back(std::max(needed.back(), stream.size() + LeastBytesToAnswerEnd(stream)));
                walk();
                needed.pop_back();
                stream.pop_back();
            }
        };
        walk();
        EXPECT_EQ(tooSoon, "");
    }
    // Guards against an empty pass: if AnswerEnds stopped recognising ends, tooSoon would stay
    // empty for every start.
    EXPECT_GT(ends, 1000u);
}

}  // namespace
}  // namespace lumenor
