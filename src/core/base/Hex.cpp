/*
 * Turns bytes and words into upper-case digits and reads digits back, giving 0 for unreadable
 * characters instead of reporting them. HexTextToBytes does the filtering: it collects digits into
 * groups and hands each one to HexToByte, which combines two HexDigitValue results.
 */
#include "base/Hex.h"

namespace lumenor {
namespace {

constexpr char Digits[] = "0123456789ABCDEF";

bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Blanks and control characters are trimmed, as the text fields deliver them.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

int HexDigitValue(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

std::uint8_t HexToByte(std::string_view text) {
    char pair[2];
    if (text.size() == 1) {
        pair[0] = '0';
        pair[1] = text[0];
    } else if (text.size() == 2) {
        pair[0] = text[0];
        pair[1] = text[1];
    } else {
        return 0;
    }
    // "1F" gives 16 * 1 + 15 = 31.
    return static_cast<std::uint8_t>(16 * HexDigitValue(pair[0]) + HexDigitValue(pair[1]));
}

std::string ByteToHex(std::uint8_t value) { return {Digits[value >> 4], Digits[value & 0x0F]}; }

std::string WordToHex(std::uint16_t value) {
    return ByteToHex(static_cast<std::uint8_t>(value >> 8)) + ByteToHex(static_cast<std::uint8_t>(value));
}

bool HexTextToBytes(std::string_view text, std::size_t start, std::size_t& count,
                    std::span<std::uint8_t> buffer) {
    count = 0;
    std::size_t pos = start;
    std::string group;
    auto flush = [&] {
        if (group.empty()) return;
        // A group with no room left is still cleared below, so the scan goes on without storing or
        // counting it.
        if (pos < buffer.size()) {
            buffer[pos++] = HexToByte(group);
            ++count;
        }
        group.clear();
    };
    text = Trim(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsUpperHexDigit(text[i])) {
            flush();
            continue;
        }
        group += text[i];
        // A group ends at two digits, at the end of the text, or at any character that is not an
        // upper-case digit, lower-case letters included: "ABC 1" gives AB, 0C, 01.
        if (group.size() == 2 || i + 1 == text.size()) flush();
    }
    return count > 0;
}

}  // namespace lumenor
