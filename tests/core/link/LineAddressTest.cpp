// What the person chose as the line, parsed once: numbered ports in any case, device paths as they
// stand, and nothing for text that cannot name a device.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "link/LineAddress.h"

namespace lumenor {
namespace {

TEST(LineAddress, NumberedPortsAndPathsAreSerialLinesAndJunkIsRefused) {
    using namespace std::string_literals;
    const struct {
        std::string Text;
        bool Parsed;
        bool Numbered;
        int Number;
    } cases[] = {
        {"COM1", true, true, 1},
        {"com12", true, true, 12},
        {"Com999999", true, true, 999999},
        {"COM0", true, true, 0},  // numbers no port, as the settings' 0 does
        {"COM", true, false, 0},
        {"COM1a", true, false, 0},
        {"COM1234567", true, false, 0},
        {"/dev/ttyUSB0", true, false, 0},
        {"\\\\.\\COM3", true, false, 0},
        {"", false, false, 0},
        {"/dev/tty\0S0"s, false, false, 0},
        {"tcp://10.0.0.1:4001", true, false, 0},  // not carried yet: a path that will not open
        {"\0"s, false, false, 0},
    };
    for (const auto& c : cases) {
        const std::optional<LineAddress> a = ParseLineAddress(c.Text);
        ASSERT_EQ(a.has_value(), c.Parsed) << c.Text;
        if (!a) continue;
        EXPECT_EQ(a->Kind, LineKind::Serial) << c.Text;
        EXPECT_EQ(a->Text, c.Text);
        EXPECT_EQ(a->Numbered, c.Numbered) << c.Text;
        EXPECT_EQ(a->ComNumber, c.Number) << c.Text;
    }
}

}  // namespace
}  // namespace lumenor
