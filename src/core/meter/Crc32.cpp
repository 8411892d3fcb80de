/*
 * Computes the access code by dividing eight bytes bit by bit; GetAccessCode mixes its inputs and
 * leaves the division to GetCrc32.
 */
#include "meter/Crc32.h"

namespace lumenor {

std::uint32_t GetCrc32(std::span<const std::uint8_t, 8> data) {
    constexpr std::uint64_t Poly = 0x04C11DB7ull << 32;
    std::uint64_t r = 0;
    // Byte 7 enters first and ends up on top.
    for (int i = 7; i >= 0; --i) r = r << 8 | data[i];
    for (int step = 0; step < 64; ++step) {
        // Read before the shift discards it.
        const bool top = (r >> 63) != 0;
        r <<= 1;
        if (top) r ^= Poly;
    }
    return static_cast<std::uint32_t>(r >> 32);
}

std::uint32_t GetAccessCode(std::span<const std::uint8_t, 8> challenge, std::span<const std::uint8_t, 8> password) {
    std::array<std::uint8_t, 8> x{};
    for (int i = 0; i < 8; ++i) x[i] = challenge[i] ^ password[i];
    return GetCrc32(x);
}

}  // namespace lumenor
