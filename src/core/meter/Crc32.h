#pragma once
// The access code: the meter's challenge XOR the password, run through CRC-32 division.
#include <array>
#include <cstdint>
#include <span>

namespace lumenor {

// Remainder of the 64-bit little-endian value of data, followed by 32 zero bits, divided by the
// CRC-32 polynomial 0x04C11DB7 (most significant bit first, no reflection, no final XOR).
std::uint32_t GetCrc32(std::span<const std::uint8_t, 8> data);
std::uint32_t GetAccessCode(std::span<const std::uint8_t, 8> challenge, std::span<const std::uint8_t, 8> password);

}  // namespace lumenor
