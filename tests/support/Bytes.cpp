/*
 * Turns whitespace-separated hex words into byte vectors and back, and assembles larger byte
 * sequences from pieces. BytesOf cuts the text into words and AppendWord checks each one and
 * appends its byte, repeated if asked. HexOf goes the other way. LeBytes is PutLe applied to an
 * empty vector, so both share one byte order.
 */
#include "support/Bytes.h"

#include <charconv>
#include <stdexcept>

namespace lumenor::test {
namespace {

// One word of BytesOf's text: "F7" or "F7*3".
void AppendWord(std::string_view word, Bytes& out) {
    const auto bad = [&] { return std::invalid_argument("not a byte: \"" + std::string(word) + "\""); };
    const std::size_t star = word.find('*');
    // Without a star, find gives npos and substr takes the whole word, so "F7" and "F7*3" share
    // this path.
    const std::string_view digits = word.substr(0, star);
    unsigned value = 0;
    if (digits.empty() || digits.size() > 2) throw bad();
    // from_chars stops quietly at the first character it cannot use: "FG" parses as 15 with end on
    // the G. Comparing end with the word's end is what rejects it.
    if (auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        ec != std::errc{} || end != digits.data() + digits.size())
        throw bad();
    int times = 1;
    if (star != std::string_view::npos) {
        // "F7*" throws, since an empty count holds no number; "F7*0" is accepted and appends
        // nothing.
        const std::string_view count = word.substr(star + 1);
        if (auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), times);
            ec != std::errc{} || end != count.data() + count.size() || times < 0)
            throw bad();
    }
    out.insert(out.end(), static_cast<std::size_t>(times), static_cast<std::uint8_t>(value));
}

}  // namespace

Bytes BytesOf(std::string_view text) {
    Bytes out;
    constexpr std::string_view Spaces = " \t\r\n";
    for (std::size_t at = text.find_first_not_of(Spaces); at != std::string_view::npos;) {
        const std::size_t end = text.find_first_of(Spaces, at);
        // For the last word end is npos; end - at is then larger than what remains, and substr
        // clamps it to the end of the text.
        AppendWord(text.substr(at, end - at), out);
        at = end == std::string_view::npos ? end : text.find_first_not_of(Spaces, end);
    }
    return out;
}

std::string HexOf(std::span<const std::uint8_t> bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += Digits[b >> 4];
        text += Digits[b & 0xF];
    }
    return text;
}

Bytes LeBytes(std::uint64_t value, int size) {
    Bytes out;
    PutLe(out, value, size);
    return out;
}

void PutLe(Bytes& out, std::uint64_t value, int size) {
    // With size 2, 0x1234 appends 0x34 and then 0x12. Keep size at 8 or less: shifting a 64-bit
    // value by 64 is undefined.
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

Bytes Repeat(const Bytes& part, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace lumenor::test
