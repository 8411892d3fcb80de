#pragma once
// Text conversions between bytes and hexadecimal digits, shared by the exchange log, the template
// file, the pages and the text report.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumenor {

// 1..9 for the digits 1..9, 10..15 for A..F and a..f; every other character (0 included) gives 0.
int HexDigitValue(char c);
// A one-character text is read as "0" + text; any other length than two gives 0.
std::uint8_t HexToByte(std::string_view text);
std::string ByteToHex(std::uint8_t value);
std::string WordToHex(std::uint16_t value);
// Reads groups of upper-case hex digits from a trimmed text into buffer[start...], one byte per
// group of at most two digits. count receives the number of bytes stored; bytes that would fall
// outside the buffer are dropped. True when at least one byte was stored.
bool HexTextToBytes(std::string_view text, std::size_t start, std::size_t& count,
                    std::span<std::uint8_t> buffer);

}  // namespace lumenor
