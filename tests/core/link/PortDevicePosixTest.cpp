/*
 * Checks that an unmapped COM1 resolves to a path beginning with /dev/tty.
 */
#include <gtest/gtest.h>

#include "link/PortNames.h"

namespace lumenor {
namespace {

TEST(PortNames, UnmappedNumberedPortIsASerialDeviceOfThisMachine) {
    EXPECT_EQ(ResolvePortDevice("COM1", {}).rfind("/dev/tty", 0), 0u);
}

}  // namespace
}  // namespace lumenor
