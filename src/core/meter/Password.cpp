/*
 * Turns text into password bytes and supplies the default password. PasswordFromText has
 * NextCodePoint take one character at a time off the front of the text.
 */
#include "meter/Password.h"

#include <cstdlib>

#ifndef LUMENOR_DEFAULT_PASSWORD
#error "LUMENOR_DEFAULT_PASSWORD is a build setting"
#endif

namespace lumenor {
namespace {

// Next code point of a UTF-8 text; false on a malformed sequence.
bool NextCodePoint(std::string_view& s, char32_t& cp) {
    // The view must not be empty; the caller's loop checks that.
    const auto b0 = static_cast<unsigned char>(s[0]);
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
    if (extra < 0 || s.size() < static_cast<std::size_t>(extra) + 1) return false;
    // Drops the length marker bits: C3 A9 gives 3, then 3 * 64 + 41 = 233.
    cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return false;
        cp = cp << 6 | (b & 0x3F);
    }
    s.remove_prefix(static_cast<std::size_t>(extra) + 1);
    return true;
}

}  // namespace

bool PasswordFromText(std::string_view utf8, Password8& out) {
    Password8 bytes{};
    // Characters after the eighth are not even decoded, so they cannot cause a failure.
    for (std::size_t i = 0; i < bytes.size() && !utf8.empty(); ++i) {
        char32_t cp = 0;
        if (!NextCodePoint(utf8, cp) || cp > 0xFF) return false;
        bytes[i] = static_cast<Byte>(cp);
    }
    out = bytes;
    return true;
}

std::string DefaultMeterPasswordText() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("LUMENOR_DEFAULT_PASSWORD"); env && *env) return env;
    return LUMENOR_DEFAULT_PASSWORD;
}

Password8 DefaultMeterPassword() {
    Password8 p{};
    PasswordFromText(DefaultMeterPasswordText(), p);
    return p;
}

}  // namespace lumenor
