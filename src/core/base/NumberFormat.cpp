/*
 * Turns a number into text by expanding its absolute value to many decimals, rounding the digit
 * string by hand, then trimming and padding each side of the point to the pattern's limits. The
 * sign is added last, once it is known whether anything but zeros is left.
 */
#include "base/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace lumenor {
namespace {

struct Pattern {
    int IntDigits = 1, MinDecimals = 0, MaxDecimals = 0;
};

Pattern ParsePattern(std::string_view p) {
    // Starts from zero, not the struct's default of 1, so ".00" asks for no whole digits.
    Pattern r{0, 0, 0};
    const auto dot = p.find('.');
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (dot == std::string_view::npos || i < dot) {
            r.IntDigits += p[i] == '0';
        } else if (p[i] == '0') {
            ++r.MinDecimals;
            ++r.MaxDecimals;
        } else if (p[i] == '#') {
            ++r.MaxDecimals;
        }
    }
    return r;
}

// Rounds a plain decimal digit string ("12345" with the point implied) half up at keep digits.
void RoundDigits(std::string& digits, std::size_t keep) {
    const bool up = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    if (!up) return;
    for (std::size_t i = keep; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached only when every kept digit was 9: "9996" kept to 3 turns into "000" and then "1000".
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string FormatFloat(std::string_view pattern, double value) {
    if (!std::isfinite(value)) return {};
    const Pattern p = ParsePattern(pattern);
    // Exact-enough decimal expansion; the extra digits tell a true half from a near one.
    char buf[512];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed,
                                         p.MaxDecimals + 24);
    if (ec != std::errc()) return {};
    std::string text(buf, end);
    // The precision is at least 24, so the text has a point to find.
    const auto dot = text.find('.');
    std::string digits = text.substr(0, dot) + text.substr(dot + 1);
    std::size_t intLen = dot;
    const std::size_t keep = intLen + static_cast<std::size_t>(p.MaxDecimals);
    RoundDigits(digits, keep);
    // 9.996 under "0.00" has keep 3 and rounds to "1000"; splitting after two digits gives 10.00,
    // not 1.000.
    if (digits.size() > keep) ++intLen;  // the rounding carried into a new digit
    std::string whole = digits.substr(0, intLen);
    std::string frac = digits.substr(intLen);
    while (whole.size() > 1 && whole.front() == '0') whole.erase(0, 1);
    while (static_cast<int>(whole.size()) < p.IntDigits) whole.insert(whole.begin(), '0');
    // 0.5 under ".00" comes out as ".50".
    if (p.IntDigits == 0 && whole == "0") whole.clear();
    while (static_cast<int>(frac.size()) > p.MinDecimals && frac.back() == '0') frac.pop_back();
    // -0.004 under "0.00" rounds to nothing but zeros and is written without a minus.
    const bool zero = whole.find_first_not_of('0') == std::string::npos && frac.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !zero) ? "-" : "";
    out += whole;
    if (!frac.empty()) out += "." + frac;
    return out;
}

}  // namespace lumenor
