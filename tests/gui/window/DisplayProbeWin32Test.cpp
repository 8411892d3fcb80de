// On Windows a refused command line is shown in a box only on Windows' own platform: offscreen
// and the others show nothing anyone would answer.
#include <gtest/gtest.h>

#include "window/DisplayProbe.h"

namespace lumenor {
namespace {

TEST(DisplayProbe, OnlyWindowsOwnPlatformReachesAPerson) {
    const DisplayEnvironment x11{"xcb", ":0", "wayland-0", "C:\\"};
    for (const char* platform : {"offscreen", "minimal", "xcb", "wayland"}) {
        DisplayEnvironment env = x11;
        env.Platform = platform;
        EXPECT_FALSE(DesktopDisplayReachable(env)) << platform;
    }
    // No platform named is Windows' own; options after its name change nothing.
    EXPECT_EQ(DesktopDisplayReachable({}), DesktopDisplayReachable({"windows", "", "", ""}));
    EXPECT_EQ(DesktopDisplayReachable({"windows:darkmode=1", "", "", ""}), DesktopDisplayReachable({}));
}

}  // namespace
}  // namespace lumenor
