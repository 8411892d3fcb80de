// The facts of a refused port on POSIX: the device's owner, group and mode, the group file as the
// next login reads it, and the groups of the running process.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "base/BoundedFile.h"
#include "link/PortRight.h"

namespace lumenor {
namespace {

// A group file of a large directory stays well below this.
constexpr std::uintmax_t GroupFileLimit = 4u << 20;

bool SessionHas(gid_t gid) {
    if (::getegid() == gid) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

}  // namespace

PortRight FindPortRight(const std::string& device, const std::string& groupFile) {
    PortRight right;
    struct stat st{};
    if (::stat(device.c_str(), &st) != 0) return right;
    const passwd* me = ::getpwuid(::geteuid());
    const std::string user = me ? me->pw_name : "";
    const passwd* owner = ::getpwuid(st.st_uid);
    right.Owner = owner ? owner->pw_name : std::to_string(st.st_uid);
    right.GroupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    const GroupEntry entry = FindGroupEntry(ReadBoundedFile(groupFile, GroupFileLimit).value_or(""), st.st_gid, user);
    right.Group = entry.Name;
    if (right.Group.empty()) {  // a group the file does not hold (from a directory service)
        const group* found = ::getgrgid(st.st_gid);
        right.Group = found ? found->gr_name : std::to_string(st.st_gid);
    }
    right.InGroupFile = entry.Lists || (me && me->pw_gid == st.st_gid);
    right.InSession = SessionHas(st.st_gid);
    return right;
}

}  // namespace lumenor
