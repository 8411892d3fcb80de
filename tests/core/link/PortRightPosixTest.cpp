// The facts of a refused port, read from the device, a group file and the running process.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "link/PortRight.h"
#include "support/TempDir.h"

namespace lumenor {
namespace {

class PortRightPosix : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteFile(device, "");
        const passwd* me = ::getpwuid(::geteuid());
        ASSERT_NE(me, nullptr);
        user = me->pw_name;
        gid = std::to_string(::getegid());
    }
    test::TempDir dir;
    std::string device = dir.File("ttyFake");
    std::string groups = dir.File("group");
    std::string user, gid;
};

TEST_F(PortRightPosix, GroupNamedByTheGroupFileAndMembershipFromIt) {
    ASSERT_EQ(::chmod(device.c_str(), 0660), 0);
    test::WriteFile(groups, "other:x:4242:" + user + "\nserialport:x:" + gid + ":someone," + user + "\n");
    PortRight right = FindPortRight(device, groups);
    EXPECT_EQ(right.Group, "serialport");
    EXPECT_TRUE(right.InGroupFile);
    EXPECT_TRUE(right.GroupMayUse);
    EXPECT_TRUE(right.InSession);  // the file was made with this process's group

    test::WriteFile(groups, "serialport:x:" + gid + ":someone\n");
    right = FindPortRight(device, groups);
    EXPECT_EQ(right.Group, "serialport");
    EXPECT_EQ(right.InGroupFile, ::getpwnam(user.c_str())->pw_gid == ::getegid());  // one's own group counts
}

TEST_F(PortRightPosix, OwnerOnlyDeviceAndMissingDevice) {
    ASSERT_EQ(::chmod(device.c_str(), 0600), 0);
    test::WriteFile(groups, "");
    const PortRight right = FindPortRight(device, groups);
    EXPECT_FALSE(right.GroupMayUse);
    EXPECT_EQ(right.Owner, user);
    EXPECT_FALSE(right.Group.empty());  // from the system when the file has no line for it

    const PortRight none = FindPortRight(dir.File("gone"), groups);
    EXPECT_TRUE(none.Group.empty());
    EXPECT_TRUE(none.GroupMayUse);
}

}  // namespace
}  // namespace lumenor
