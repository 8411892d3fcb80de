// What a person refused a port is told to do.
#include <gmock/gmock.h>

#include "link/PortRight.h"

namespace lumenor {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(PortRight, HintFollowsWhereTheUserStands) {
    const struct {
        PortRight Right;
        const char* Says;
        const char* NotSays;
    } cases[] = {
        // Not a member: the device's own group, the command, and when it takes effect.
        {{"uucp", "root", true, false, false}, "sudo usermod -aG uucp $USER; изменение вступит в силу при следующем входе в систему", "dialout"},
        {{"dialout", "root", true, false, false}, "добавьте пользователя в группу dialout", "заново"},
        // Added since this session began.
        {{"dialout", "root", true, true, false}, "уже в группе dialout, но этот сеанс начат раньше: войдите в систему заново", "usermod"},
        // No group gives the right: joining one would not help.
        {{"dialout", "alice", false, false, false}, "только его владелец alice", "usermod"},
        {{"root", "root", true, false, false}, "только его владелец root", "usermod"},
        // The group that cannot be found: the usual one.
        {{"", "", true, false, false}, "sudo usermod -aG dialout $USER", "владелец"},
        // The session has the group and is still refused: nothing to join.
        {{"dialout", "root", true, true, true}, "нет прав на порт", "group"},
    };
    for (const auto& c : cases) {
        const std::string hint = PortRightHint(c.Right);
        EXPECT_THAT(hint, HasSubstr(c.Says)) << hint;
        EXPECT_THAT(hint, Not(HasSubstr(c.NotSays))) << hint;
        EXPECT_EQ(hint.rfind("нет прав на порт", 0), 0u) << hint;
    }
    EXPECT_EQ(PortRightHint({"dialout", "root", true, true, true}), "нет прав на порт");
}

TEST(PortRight, GroupFileEntryByIdAndMember) {
    const std::string file =
        "root:x:0:\n"
        "dialout:x:20:bob,alice\n"
        "uucp:x:10:alicia\r\n"
        "broken:x:2O:alice\n"
        "plugdev:x:46:alice";
    const struct {
        unsigned Gid;
        const char* User;
        const char* Name;
        bool Lists;
    } cases[] = {
        {20, "alice", "dialout", true}, {20, "bob", "dialout", true},  {20, "ali", "dialout", false},
        {10, "alice", "uucp", false},   {10, "alicia", "uucp", true}, {0, "alice", "root", false},
        {46, "alice", "plugdev", true}, {2, "alice", "", false},      {99, "alice", "", false},
    };
    for (const auto& c : cases) {
        const GroupEntry entry = FindGroupEntry(file, c.Gid, c.User);
        EXPECT_EQ(entry.Name, c.Name) << c.Gid << " " << c.User;
        EXPECT_EQ(entry.Lists, c.Lists) << c.Gid << " " << c.User;
    }
}

}  // namespace
}  // namespace lumenor
