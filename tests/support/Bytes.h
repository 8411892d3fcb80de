#pragma once
// Bytes in tests: written as hex text in tables, printed as hex text in messages, and built from
// little-endian values and pieces. BytesOf reads text, HexOf writes it: they are each other's
// reverse ("F7 50" ↔ {0xF7, 0x50}).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumenor::test {

using Bytes = std::vector<std::uint8_t>;

// "02 27 00" → {0x02, 0x27, 0x00}; "FF*3" repeats a byte. A word that is not one or two hex
// digits (with an optional repeat count) throws std::invalid_argument, so a typo in a table of
// cases fails its test instead of sending other bytes.
Bytes BytesOf(std::string_view text);
// {0xF7, 0x50} → "F7 50": upper-case digits, one space between bytes.
std::string HexOf(std::span<const std::uint8_t> bytes);

// The low size bytes of value, least significant first, as the meter's fields hold numbers.
Bytes LeBytes(std::uint64_t value, int size);
// Appends LeBytes(value, size) to out.
void PutLe(Bytes& out, std::uint64_t value, int size);

Bytes Repeat(const Bytes& part, int times);
Bytes Join(Bytes a, const Bytes& b);

}  // namespace lumenor::test
