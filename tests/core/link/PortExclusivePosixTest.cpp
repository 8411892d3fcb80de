// The port is held exclusively, and an open that fails never weakens the hold of the program that
// has the port. Tests may run as root, whom exclusive mode does not keep out, so the mode itself
// is read back from the terminal.
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "link/SerialLine.h"

namespace lumenor::test {
namespace {

TEST(PortExclusive, ABusyOpenLeavesTheHoldersExclusiveModeAndTheHoldersCloseEndsIt) {
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    const auto exclusive = [slave] {
        int on = -1;
        return ::ioctl(slave, TIOCGEXCL, &on) == 0 ? on : -1;
    };
    if (exclusive() < 0) GTEST_SKIP() << "this kernel cannot tell a terminal's exclusive mode";

    SerialLine holder(name, 9600);
    ASSERT_TRUE(holder.Open({}));
    EXPECT_EQ(exclusive(), 1);

    SerialLine second(name, 9600);
    EXPECT_FALSE(second.Open({}));
    EXPECT_EQ(second.Result(), PortResult::Busy);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(exclusive(), 1) << "the failed open cleared the holder's exclusive mode";

    holder.Close();
    EXPECT_EQ(exclusive(), 0) << "the holder gives its own exclusive mode back";
    ::close(slave);
    ::close(master);
}

}  // namespace
}  // namespace lumenor::test
