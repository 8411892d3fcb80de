#include "link/LineAddress.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace lumenor {
namespace {

constexpr std::size_t MostComDigits = 6;
constexpr std::size_t MostHostLength = 253;  // the longest DNS name

struct Scheme {
    std::string_view Prefix;
    LineKind Kind;
    bool HostNeeded;
};

constexpr std::array<Scheme, 3> Schemes{{
    {"tcp://", LineKind::Tcp, true},
    {"rfc2217://", LineKind::Rfc2217, true},
    {"listen://", LineKind::Listen, false},
}};

bool IsComName(std::string_view text) {
    if (text.size() < 4 || text.size() > 3 + MostComDigits) return false;
    if ((text[0] | 0x20) != 'c' || (text[1] | 0x20) != 'o' || (text[2] | 0x20) != 'm') return false;
    return std::all_of(text.begin() + 3, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return p == (t >= 'A' && t <= 'Z' ? static_cast<char>(t | 0x20) : t);
           });
}

std::optional<std::uint16_t> PortNumber(std::string_view text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool HostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_';
}

// "HOST:PORT" or "[V6]:PORT" into address's host and port.
bool ParseHostPort(std::string_view rest, const Scheme& scheme, LineAddress& address) {
    std::string_view host;
    std::string_view port;
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ':') return false;
        host = rest.substr(1, close - 1);
        port = rest.substr(close + 2);
        const bool v6 = !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
            return c == ':' || c == '.' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
        });
        if (!v6) return false;
    } else {
        const std::size_t colon = rest.rfind(':');
        if (colon == std::string_view::npos) return false;
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        if (!std::all_of(host.begin(), host.end(), HostCharacter)) return false;
    }
    const std::optional<std::uint16_t> number = PortNumber(port);
    if (!number || host.size() > MostHostLength || (scheme.HostNeeded && host.empty())) return false;
    address.Host = std::string(host);
    address.Port = *number;
    return true;
}

}  // namespace

std::optional<LineAddress> ParseLineAddress(std::string_view text) {
    // Neither names a device: a path ends at its first NUL.
    if (text.empty() || text.find('\0') != std::string_view::npos) return std::nullopt;
    LineAddress address;
    address.Text = std::string(text);
    for (const Scheme& scheme : Schemes) {
        if (!StartsWithNoCase(text, scheme.Prefix)) continue;
        address.Kind = scheme.Kind;
        if (!ParseHostPort(text.substr(scheme.Prefix.size()), scheme, address)) return std::nullopt;
        return address;
    }
    if (IsComName(text)) {
        address.Numbered = true;
        address.ComNumber = std::stoi(std::string(text.substr(3)));
    }
    return address;
}

}  // namespace lumenor
