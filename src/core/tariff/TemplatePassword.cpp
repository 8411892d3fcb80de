/*
 * Encoding and decoding apply the same XOR with one mask byte, so a byte put through both comes
 * back unchanged; hexadecimal digits carry the masked bytes between the two.
 */
#include "tariff/TemplatePassword.h"

#include <array>
#include <cstdint>

#include "base/Hex.h"

namespace lumenor {
namespace {

constexpr std::uint8_t Mask = 0x5A;
// Longer than any password field holds; digits beyond it are dropped.
constexpr std::size_t MaxBytes = 64;

}  // namespace

std::string EncodeTemplatePassword(std::string_view password) {
    std::string text;
    // For example, the letter A is 0x41, and 0x41 ^ 0x5A gives 0x1B.
    for (const char c : password) text += ByteToHex(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ Mask));
    return text;
}

std::optional<std::string> DecodeTemplatePassword(std::string_view text) {
    std::array<std::uint8_t, MaxBytes> bytes{};
    std::size_t count = 0;
    if (!HexTextToBytes(text, 0, count, bytes)) return std::nullopt;
    std::string password;
    for (std::size_t i = 0; i < count; ++i) password += static_cast<char>(bytes[i] ^ Mask);
    return password;
}

}  // namespace lumenor
