// Text from a file quoted in a message: control bytes and bytes that are no UTF-8 are shown as \xNN,
// so a terminal never takes them for its own commands; Cyrillic and other text stays as it is.
#include "base/PrintableText.h"

#include <gtest/gtest.h>

namespace lumenor::test {
namespace {

TEST(PrintableText, ControlsAndBrokenUtf8AreWrittenOut) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"1001", "1001"},
        {"Счетчик №5 C:\\Lumenor", "Счетчик №5 C:\\Lumenor"},
        {"\x1B[2J\x1B]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\r\n\x7F", "tab\\x09here\\x0D\\x0A\\x7F"},
        {"\xC2\x9B" "31m \xC2\xA0", "\\xC2\\x9B31m \xC2\xA0"},  // C1 CSI written out, a no-break space kept
        {"\x9B" "31m", "\\x9B31m"},                          // a lone 8-bit CSI
        {"\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80", "\\xC0\\xAF \\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80"},
        {"\xD0", "\\xD0"},                                   // cut short
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(PrintableText(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace lumenor::test
