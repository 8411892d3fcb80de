#pragma once
// What the person chose as the line, parsed once: "COMn" (any case) or a device path for a serial
// port; "tcp://HOST:PORT" and "rfc2217://HOST:PORT" for a gateway; "listen://[ADDRESS]:PORT" for a
// modem that calls in. An IPv6 address is written in brackets ("tcp://[::1]:4001"). A modem to dial
// is a serial address with a number in the channel settings (LineSettings.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumenor {

enum class LineKind { Serial, Tcp, Rfc2217, Listen };

struct LineAddress {
    LineKind Kind = LineKind::Serial;
    std::string Text;   // as chosen
    int ComNumber = 0;  // n of "COMn" (0 for "COM0", which numbers no port), else 0
    bool Numbered = false;  // "COMn" rather than a device path
    std::string Host;   // a network line's host name or address, without brackets; empty to listen on all
    std::uint16_t Port = 0;  // a network line's port, 1..65535

    bool Network() const { return Kind != LineKind::Serial; }
};

// The address the text stands for; nothing for junk: an empty text, one with a NUL byte, or a
// network form without a usable host and port.
std::optional<LineAddress> ParseLineAddress(std::string_view text);

}  // namespace lumenor
