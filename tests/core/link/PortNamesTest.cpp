// Port names the window and the command line take.
#include <gtest/gtest.h>

#include "link/PortNames.h"

namespace lumenor {
namespace {

TEST(PortNames, ComNumbers) {
    const struct {
        const char* Name;
        int Number;
    } cases[] = {{"COM1", 1}, {"com12", 12}, {"Com3", 3}, {"COM", 0},           {"COMX", 0},
                 {"/dev/ttyUSB0", 0}, {"COM1a", 0}, {"COM0", 0}, {"COM123456789", 0}};
    for (const auto& c : cases) EXPECT_EQ(ComNameNumber(c.Name), c.Number) << c.Name;
}

TEST(PortNames, HintNamesTheMappedDevice) {
    EXPECT_EQ(PortHint(4, {{4, "/dev/does-not-exist"}}), "/dev/does-not-exist");
}

}  // namespace
}  // namespace lumenor
