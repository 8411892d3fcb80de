#pragma once
// How a template stores a password: each byte of the text combined with a fixed mask and written as
// two upper-case hexadecimal digits, so the file does not show it at a glance (it is no secrecy).
#include <optional>
#include <string>
#include <string_view>

namespace lumenor {

// The text travels byte by byte as it is held (UTF-8), so no character is lost.
std::string EncodeTemplatePassword(std::string_view password);
// Nothing when the value holds no hexadecimal digit (an empty value leaves the fields alone).
std::optional<std::string> DecodeTemplatePassword(std::string_view text);

}  // namespace lumenor
