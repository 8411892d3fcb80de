/*
 * The parsers build on std::from_chars and accept a text only when it is consumed to its last
 * character. Each works on a local copy, so the caller's value is unchanged on failure.
 */
#include "base/Numbers.h"

#include <charconv>
#include <limits>

namespace lumenor {

bool ParseInt64(std::string_view text, std::int64_t& value) {
    if (!text.empty() && text.front() == '+') {
        // from_chars takes a minus but no plus, so the plus is cut off here; the check below keeps
        // "+-5" from passing as -5.
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
    }
    if (text.empty()) return false;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
    return true;
}

bool ParseInt32(std::string_view text, std::int32_t& value) {
    std::int64_t v = 0;
    if (!ParseInt64(text, v) || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool ParseIniInteger(std::string_view text, std::int32_t& value) {
    std::string_view digits;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        digits = text.substr(2);
    else if (text.size() > 1 && text[0] == '$')
        digits = text.substr(1);
    else
        return ParseInt32(text, value);
    // Hexadecimal covers all 32 bits and wraps into the signed result: "$FFFFFFFF" gives -1.
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace lumenor
