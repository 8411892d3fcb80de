/*
 * Chooses the advice for a refused port from facts gathered beforehand, and searches the text of a
 * group file. FindGroupEntry cuts the text into lines, fields and, through ListsUser, members with
 * the one NextField, which shortens the view it is given and copies nothing.
 */
#include "link/PortRight.h"

#include <charconv>

namespace lumenor {
namespace {

// One ':'-separated field of a group line, advancing past it.
std::string_view NextField(std::string_view& line, char separator = ':') {
    // Without a separator the field is all that is left and line becomes empty, which ends the
    // callers' loops.
    const std::size_t end = line.find(separator);
    const std::string_view field = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    return field;
}

bool ListsUser(std::string_view members, std::string_view user) {
    while (!members.empty())
        if (NextField(members, ',') == user) return true;
    return false;
}

}  // namespace

std::string PortRightHint(const PortRight& right) {
    const std::string group = right.Group.empty() ? "dialout" : right.Group;
    if (!right.GroupMayUse || right.Group == "root")
        return "нет прав на порт: читать и писать в него может только его владелец " + right.Owner;
    // Asked before InGroupFile: if the session already has the group, neither joining it nor
    // logging in again would help.
    if (right.InSession) return "нет прав на порт";
    if (right.InGroupFile)
        return "нет прав на порт: пользователь уже в группе " + group +
               ", но этот сеанс начат раньше: войдите в систему заново";
    return "нет прав на порт: добавьте пользователя в группу " + group + " командой sudo usermod -aG " + group +
           " $USER; изменение вступит в силу при следующем входе в систему";
}

GroupEntry FindGroupEntry(std::string_view groupFile, unsigned gid, std::string_view user) {
    while (!groupFile.empty()) {
        std::string_view line = NextField(groupFile, '\n');
        const std::string_view name = NextField(line);
        NextField(line);  // the password
        const std::string_view id = NextField(line);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
        // The whole field must be the number: "20x" stops at the x and is passed over. For gid 20,
        // "dialout:x:20:a,b" gives the name dialout and the members a and b.
        if (error != std::errc() || end != id.data() + id.size() || id.empty() || value != gid) continue;
        // A CR left by CRLF line ends would stick to the last member and keep it from matching.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return {std::string(name), ListsUser(line, user)};
    }
    return {};
}

}  // namespace lumenor
