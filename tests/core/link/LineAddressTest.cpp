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

TEST(LineAddress, NetworkFormsNeedAHostAndAPortAndIPv6IsBracketed) {
    const struct {
        std::string Text;
        bool Parsed;
        LineKind Kind;
        std::string Host;
        int Port;
    } cases[] = {
        {"tcp://10.0.0.1:4001", true, LineKind::Tcp, "10.0.0.1", 4001},
        {"TCP://gw-3.example.org:23", true, LineKind::Tcp, "gw-3.example.org", 23},
        {"rfc2217://[::1]:7000", true, LineKind::Rfc2217, "::1", 7000},
        {"listen://:5000", true, LineKind::Listen, "", 5000},
        {"listen://[::]:5000", true, LineKind::Listen, "::", 5000},
        {"listen://127.0.0.1:65535", true, LineKind::Listen, "127.0.0.1", 65535},
        {"tcp://:4001", false, LineKind::Tcp, "", 0},  // a gateway needs a host
        {"tcp://host", false, LineKind::Tcp, "", 0},
        {"tcp://host:", false, LineKind::Tcp, "", 0},
        {"tcp://host:0", false, LineKind::Tcp, "", 0},
        {"tcp://host:65536", false, LineKind::Tcp, "", 0},
        {"tcp://host:40x1", false, LineKind::Tcp, "", 0},
        {"tcp://::1:4001", false, LineKind::Tcp, "", 0},  // unbracketed IPv6 is ambiguous
        {"tcp://[::1]4001", false, LineKind::Tcp, "", 0},
        {"tcp://[host]:4001", false, LineKind::Tcp, "", 0},
        {"tcp://a b:4001", false, LineKind::Tcp, "", 0},
        {"tcp://" + std::string(254, 'a') + ":1", false, LineKind::Tcp, "", 0},
        {"udp://host:4001", true, LineKind::Serial, "", 0},  // no such channel: a path that will not open
    };
    for (const auto& c : cases) {
        const std::optional<LineAddress> a = ParseLineAddress(c.Text);
        ASSERT_EQ(a.has_value(), c.Parsed) << c.Text;
        if (!a) continue;
        EXPECT_EQ(a->Kind, c.Kind) << c.Text;
        EXPECT_EQ(a->Host, c.Host) << c.Text;
        EXPECT_EQ(a->Port, c.Port) << c.Text;
        EXPECT_EQ(a->Text, c.Text);
    }
}

}  // namespace
}  // namespace lumenor
