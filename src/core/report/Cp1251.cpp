#include "report/Cp1251.h"

#include <array>
#include <cstdint>

namespace lumenor {
namespace {

struct Special {
    char32_t Code;
    unsigned char Byte;
};

// "А" ... "я" are one run in both code sets; these few stand apart.
constexpr std::array<Special, 3> Specials{{{U'Ё', 0xA8}, {U'ё', 0xB8}, {U'№', 0xB9}}};

constexpr char Unknown = '?';

// One code point from text at pos (advanced past it); U+FFFD for a malformed sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    if (lead < 0xC0 || lead >= 0xF8) return 0xFFFD;  // a stray continuation byte, or no lead at all
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t code = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (pos >= text.size()) return 0xFFFD;
        const auto next = static_cast<unsigned char>(text[pos]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (next & 0x3F);
        ++pos;
    }
    return code;
}

char ToCp1251(char32_t code) {
    if (code < 0x80) return static_cast<char>(code);
    if (code >= U'А' && code <= U'я') return static_cast<char>(0xC0 + (code - U'А'));
    for (const Special& s : Specials)
        if (s.Code == code) return static_cast<char>(s.Byte);
    return Unknown;
}

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) out += ToCp1251(NextCodePoint(utf8, pos));
    return out;
}

}  // namespace lumenor
