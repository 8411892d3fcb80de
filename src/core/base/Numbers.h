#pragma once
// Whole-text number conversions that never depend on the process locale.
#include <cstdint>
#include <string_view>

namespace lumenor {

// Optional sign and decimal digits, nothing else; false when the text is not such a number or
// does not fit.
bool ParseInt64(std::string_view text, std::int64_t& value);
bool ParseInt32(std::string_view text, std::int32_t& value);
// Integers as settings files hold them: decimal, or hexadecimal after "0x" or "$".
bool ParseIniInteger(std::string_view text, std::int32_t& value);

}  // namespace lumenor
