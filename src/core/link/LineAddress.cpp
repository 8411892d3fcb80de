#include "link/LineAddress.h"

#include <algorithm>

namespace lumenor {
namespace {

constexpr std::size_t MostComDigits = 6;

bool IsComName(std::string_view text) {
    if (text.size() < 4 || text.size() > 3 + MostComDigits) return false;
    if ((text[0] | 0x20) != 'c' || (text[1] | 0x20) != 'o' || (text[2] | 0x20) != 'm') return false;
    return std::all_of(text.begin() + 3, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<LineAddress> ParseLineAddress(std::string_view text) {
    // Neither names a device: a path ends at its first NUL.
    if (text.empty() || text.find('\0') != std::string_view::npos) return std::nullopt;
    LineAddress address;
    address.Text = std::string(text);
    if (IsComName(text)) {
        address.Numbered = true;
        address.ComNumber = std::stoi(std::string(text.substr(3)));
    }
    return address;
}

}  // namespace lumenor
