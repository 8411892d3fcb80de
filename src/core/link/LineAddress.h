#pragma once
// What the person chose as the line, parsed once: "COMn" (any case) or a device path. Further kinds
// (network gateways as "kind://host:port", a modem to dial) each get a LineKind of their own here;
// until then such a text is a device path like any other, and fails to open as one.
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

// The address the text stands for; nothing for junk: an empty text or one with a NUL byte.
std::optional<LineAddress> ParseLineAddress(std::string_view text);

}  // namespace lumenor
