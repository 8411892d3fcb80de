#include <gtest/gtest.h>

#include "link/PortNames.h"

namespace lumenor {
namespace {

// The device-namespace form, so that ports above COM9 open too.
TEST(PortNames, UnmappedNumberedPortIsTheComDevice) {
    EXPECT_EQ(ResolvePortDevice("COM1", {}), "\\\\.\\COM1");
    EXPECT_EQ(ResolvePortDevice("com15", {}), "\\\\.\\COM15");
    EXPECT_EQ(ResolvePortDevice("COM3", {{3, "\\\\.\\COM7"}}), "\\\\.\\COM7");
}

}  // namespace
}  // namespace lumenor
