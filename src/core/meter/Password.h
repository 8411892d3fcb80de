#pragma once
// Meter passwords: eight bytes, byte i the code of the i-th character, zero bytes after the text.
#include <string>
#include <string_view>

#include "meter/Records.h"

namespace lumenor {

// The first eight characters of a UTF-8 text. False (out untouched) when one of them has a code
// above 255, which a password byte cannot hold, or the text is not valid UTF-8.
bool PasswordFromText(std::string_view utf8, Password8& out);

// Shown when a typed password holds a character that a password byte cannot hold.
inline constexpr char PasswordCharsetMessage[] = "Пароль может содержать только символы с кодами от 0 до 255";

// The default meter password: LUMENOR_DEFAULT_PASSWORD from the environment when set, else the
// value the program was built with.
std::string DefaultMeterPasswordText();
Password8 DefaultMeterPassword();

}  // namespace lumenor
