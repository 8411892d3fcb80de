// The window's command line.
#include <gtest/gtest.h>

#include "window/StartOptions.h"

namespace lumenor {
namespace {

// Feeds argument lists to ParseStartOptions and checks the port, the demo, help and version flags,
// and which lists are refused with a non-empty Error. A port may follow its option as the next
// argument or after an equals sign, but it cannot be combined with the demo.
TEST(StartOptions, PortDemoAndRefusals) {
    const struct {
        std::vector<std::string> Args;
        std::optional<std::string> Port;
        bool Demo;
        bool Refused;
    } cases[] = {
        {{}, std::nullopt, false, false},
        {{"--port", "COM3"}, "COM3", false, false},
        {{"--port=/dev/ttyUSB0"}, "/dev/ttyUSB0", false, false},
        {{"--demo"}, std::nullopt, true, false},
        {{"--port"}, std::nullopt, false, true},
        {{"--demo", "--port", "COM1"}, "COM1", true, true},
        {{"--speed", "9600"}, std::nullopt, false, true},
        // Qt's own options are left to the application object, with their values.
        {{"-platform", "offscreen", "--port", "COM2"}, "COM2", false, false},
        {{"--style=fusion", "-reverse", "--demo"}, std::nullopt, true, false},
        {{"-stylesheet"}, std::nullopt, false, false},
        {{"-reverse=1"}, std::nullopt, false, true},
        {{"-port", "COM2"}, std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        const StartOptions o = ParseStartOptions(c.Args);
        const std::string args = c.Args.empty() ? "(none)" : c.Args.front();
        EXPECT_EQ(!o.Error.empty(), c.Refused) << args;
        // A refused list is judged by its error alone, so the Port and Demo given in those rows
        // are not compared.
        if (c.Refused) continue;
        EXPECT_EQ(o.Port, c.Port) << args;
        EXPECT_EQ(o.Demo, c.Demo) << args;
    }
}

TEST(StartOptions, HelpAndVersion) {
    EXPECT_TRUE(ParseStartOptions({"--help"}).Help);
    EXPECT_TRUE(ParseStartOptions({"-h"}).Help);
    EXPECT_TRUE(ParseStartOptions({"--version"}).Version);
    // An ordinary option must not raise the version flag.
    EXPECT_FALSE(ParseStartOptions({"--port", "COM1"}).Version);
}

}  // namespace
}  // namespace lumenor
