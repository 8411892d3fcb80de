#pragma once
// Text from a file or a line quoted in a message: a terminal shows it as it stands, escape
// sequences included, so control bytes are written out as \xNN.
#include <string>
#include <string_view>

namespace lumenor {

// The text with every control byte (below 0x20 and 0x7F), every C1 control (U+0080..U+009F) and
// every byte that is not part of valid UTF-8 written as \xNN; everything else as it stands.
std::string PrintableText(std::string_view text);

}  // namespace lumenor
