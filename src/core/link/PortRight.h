#pragma once
// What a person refused a serial port is told to do about it. The device's group gives the right
// on most systems; whether the user is in it is read from the group file (as the next login will
// see it) and from the running process (as this session sees it): a user added to the group since
// logging in has to log in again. Finding the facts is POSIX's (PortRightPosix.cpp); on Windows a
// refused port is another program's, told as a port in use.
#include <string>
#include <string_view>

namespace lumenor {

struct PortRight {
    std::string Group;         // the group that owns the device; empty when it cannot be found
    std::string Owner;         // the user that owns the device
    bool GroupMayUse = true;   // the group may read and write the device
    bool InGroupFile = false;  // the group file counts the user in Group (listed, or as their own group)
    bool InSession = false;    // the running process has Group
};

// The remedy, beginning "нет прав на порт": the group to join and the command that does it, or to
// log in again, or that only the device's owner may use it.
std::string PortRightHint(const PortRight& right);

// Whether the group file's text (lines NAME:PASSWORD:GID:MEMBER,MEMBER) lists user in the group
// with that id; the group's name, or empty when no line has that id.
struct GroupEntry {
    std::string Name;
    bool Lists = false;
};
GroupEntry FindGroupEntry(std::string_view groupFile, unsigned gid, std::string_view user);

#ifndef _WIN32
// The facts for the device by that path, the group file read from groupFile.
PortRight FindPortRight(const std::string& device, const std::string& groupFile = "/etc/group");
#endif

}  // namespace lumenor
