#include "meter/Crc32.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

namespace lumenor {
namespace {

using Eight = std::array<std::uint8_t, 8>;

// Remainder of (64-bit little-endian value of x) * x^32 divided by the 33-bit generator,
// by plain long division: one message bit at a time, most significant first, then 32 zero bits.
std::uint32_t ReferenceRemainder(const Eight& x) {
    constexpr std::uint64_t Generator = 0x104C11DB7ull;
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | x[i];
    std::uint64_t rem = 0;
    for (int bit = 95; bit >= 0; --bit) {
        const std::uint64_t next = bit >= 32 ? (value >> (bit - 32)) & 1 : 0;
        rem = rem << 1 | next;
        if (rem & (1ull << 32)) rem ^= Generator;
    }
    return static_cast<std::uint32_t>(rem);
}

// x^n mod generator, by repeated multiplication by x.
std::uint32_t PowerOfXRemainder(int n) {
    std::uint64_t rem = 1;
    for (int i = 0; i < n; ++i) {
        rem <<= 1;
        if (rem & (1ull << 32)) rem ^= 0x104C11DB7ull;
    }
    return static_cast<std::uint32_t>(rem);
}

TEST(AccessCode, FixedCasesSetByteAndBitOrder) {
    EXPECT_EQ(GetCrc32(Eight{}), 0u);

    Eight lowest{};
    lowest[0] = 0x01;
    EXPECT_EQ(GetCrc32(lowest), 0x04C11DB7u);

    Eight highest{};
    highest[7] = 0x80;
    const std::uint32_t x95 = PowerOfXRemainder(95);
    EXPECT_EQ(ReferenceRemainder(highest), x95);  // the two references agree
    EXPECT_EQ(GetCrc32(highest), x95);

    // Every single set bit i gives x^(i+32) mod the generator.
    for (int bit = 0; bit < 64; ++bit) {
        Eight x{};
        x[bit / 8] = static_cast<std::uint8_t>(1u << (bit % 8));
        EXPECT_EQ(GetCrc32(x), PowerOfXRemainder(bit + 32)) << "bit " << bit;
    }
}

TEST(AccessCode, MatchesLongDivisionForRandomValues) {
    std::mt19937 rng(0x04C11DB7);
    for (int i = 0; i < 200; ++i) {
        Eight x;
        for (auto& b : x) b = static_cast<std::uint8_t>(rng());
        ASSERT_EQ(GetCrc32(x), ReferenceRemainder(x)) << "trial " << i;
    }
}

TEST(AccessCode, PairsChallengeByteIWithPasswordByteI) {
    const Eight challenge{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    const Eight password{'9', '0', '8', '1', '7', '2', '6', '3'};
    Eight x;
    for (int i = 0; i < 8; ++i) x[i] = challenge[i] ^ password[i];
    const std::uint32_t code = GetAccessCode(challenge, password);
    EXPECT_EQ(code, ReferenceRemainder(x));
    EXPECT_EQ(GetAccessCode(password, challenge), code);

    // Same bytes, other positions: another code.
    Eight reversed;
    for (int i = 0; i < 8; ++i) reversed[i] = password[7 - i];
    EXPECT_NE(GetAccessCode(challenge, reversed), code);

    // Equal challenge and password cancel out.
    EXPECT_EQ(GetAccessCode(challenge, challenge), 0u);
}

}  // namespace
}  // namespace lumenor
