/*
 * Covers hex conversion in both directions: single digits, short text to one byte, bytes and words
 * to text, and free text to a buffer. The single-value readers have no way to report an error, so
 * unusable input gives zero. HexTextToBytes does report, through its result and its count, and
 * must stay inside the buffer it is given.
 */
#include "base/Hex.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumenor {
namespace {

TEST(Hex, DigitValues) {
    const std::string digits = "0123456789ABCDEF";
    const std::string lower = "0123456789abcdef";
    for (int v = 0; v < 16; ++v) {
        EXPECT_EQ(HexDigitValue(digits[v]), v) << digits[v];
        EXPECT_EQ(HexDigitValue(lower[v]), v) << lower[v];
    }
    // Several of these are direct neighbours of the valid ranges: '/' and ':' around the digits,
    // '@' and 'G' around A to F, '`' and 'g' around a to f.
    for (char c : std::string("gGzZ @/:`\x7f")) EXPECT_EQ(HexDigitValue(c), 0) << int(c);
    // This character is negative where plain char is signed.
    EXPECT_EQ(HexDigitValue('\xC0'), 0);
}

TEST(Hex, HexToByte) {
    // A bad character counts as a zero digit in its place, so "1G" is 10 and "G1" is 01. Text
    // longer than two characters gives 0 rather than a part of it.
    const struct {
        const char* text;
        std::uint8_t value;
    } cases[] = {
        {"F", 0x0F}, {"7", 0x07}, {"ff", 0xFF}, {"FF", 0xFF}, {"a5", 0xA5}, {"1G", 0x10},
        {"G1", 0x01}, {"0", 0x00}, {"00", 0x00}, {"123", 0x00}, {"", 0x00}, {" 1", 0x01},
    };
    for (const auto& c : cases) EXPECT_EQ(HexToByte(c.text), c.value) << '"' << c.text << '"';
}

TEST(Hex, ByteAndWordToHex) {
    EXPECT_EQ(ByteToHex(0x00), "00");
    EXPECT_EQ(ByteToHex(0x0A), "0A");
    EXPECT_EQ(ByteToHex(0xA0), "A0");
    EXPECT_EQ(ByteToHex(0xFF), "FF");
    EXPECT_EQ(WordToHex(0x0000), "0000");
    EXPECT_EQ(WordToHex(0x1234), "1234");
    EXPECT_EQ(WordToHex(0xBEEF), "BEEF");
    EXPECT_EQ(WordToHex(0x00F0), "00F0");
    for (int v = 0; v < 256; ++v) EXPECT_EQ(HexToByte(ByteToHex(static_cast<std::uint8_t>(v))), v);
}

TEST(Hex, TextToBytes) {
    // Digits pair up from the left within a group and a leftover digit makes a byte of its own:
    // "A3F" gives A3 and 0F.
    const struct {
        const char* text;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"01 2 A3F", {0x01, 0x02, 0xA3, 0x0F}},
        {"0102", {0x01, 0x02}},
        {"7", {0x07}},
        {"a1", {0x01}},             // lower-case letters separate groups
        {"1a2", {0x01, 0x02}},
        {"ABC D", {0xAB, 0x0C, 0x0D}},
        {"  \t01-FF,80\r\n", {0x01, 0xFF, 0x80}},
        {"0 0", {0x00, 0x00}},
        {"F7 A0 80 00", {0xF7, 0xA0, 0x80, 0x00}},
        {"", {}},
        {"   \t ", {}},
        {"xyz - ,", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        std::array<std::uint8_t, 8> buffer{};
        // Starts at a wrong value to show that the count is written even when no byte is found.
        std::size_t count = 99;
        EXPECT_EQ(HexTextToBytes(c.text, 0, count, buffer), !c.bytes.empty());
        EXPECT_EQ(count, c.bytes.size());
        EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count)),
                  c.bytes);
    }
}

TEST(Hex, TextToBytesFromStartPositionAndWithinTheBuffer) {
    // Buffer of 4 inside a larger array whose outer bytes must stay untouched.
    std::array<std::uint8_t, 8> storage;
    // The buffer covers storage indexes 2 to 5, so start position 1 below writes from index 3.
    storage.fill(0xEE);
    const std::span<std::uint8_t> buffer(storage.data() + 2, 4);
    std::size_t count = 0;

    EXPECT_TRUE(HexTextToBytes("11 22", 1, count, buffer));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(storage, (std::array<std::uint8_t, 8>{0xEE, 0xEE, 0xEE, 0x11, 0x22, 0xEE, 0xEE, 0xEE}));

    storage.fill(0xEE);
    // From position 2 only two of the six bytes fit; the rest are dropped and the call still
    // succeeds.
    EXPECT_TRUE(HexTextToBytes("01 02 03 04 05 06", 2, count, buffer));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(storage, (std::array<std::uint8_t, 8>{0xEE, 0xEE, 0xEE, 0xEE, 0x01, 0x02, 0xEE, 0xEE}));

    storage.fill(0xEE);
    // Position 4 is already the end of the buffer: nothing fits, so the call fails with a count of
    // 0.
    EXPECT_FALSE(HexTextToBytes("01 02", 4, count, buffer));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(HexTextToBytes("01", 100, count, buffer));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(storage, (std::array<std::uint8_t, 8>{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
}

}  // namespace
}  // namespace lumenor
