#pragma once
// What the person chose as the line, parsed once: "COMn" (any case) or a device path. Further kinds
// (network gateways, a modem to dial) each get a LineKind of their own.
#include <optional>
#include <string>
#include <string_view>

namespace lumenor {

enum class LineKind { Serial };

struct LineAddress {
    LineKind Kind = LineKind::Serial;
    std::string Text;   // as chosen
    int ComNumber = 0;  // n of "COMn" (0 for "COM0", which numbers no port), else 0
    bool Numbered = false;  // "COMn" rather than a device path
};

// The address the text stands for; nothing for junk: an empty text, a NUL byte, or a "kind://" form
// this program does not carry.
std::optional<LineAddress> ParseLineAddress(std::string_view text);

}  // namespace lumenor
