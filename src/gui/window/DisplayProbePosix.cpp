#include "window/DisplayProbe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace lumenor {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A unix socket path; a leading '@' names one in the abstract namespace.
bool SocketAnswers(const std::string& path) {
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    if (path.front() == '@') address.sun_path[0] = '\0';
    else ++length;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return answered;
}

// DISPLAY is [host]:number[.screen]; no host (or "unix") means the local socket of that number.
bool X11Reachable(const std::string& display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return true;
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::string socket = "/tmp/.X11-unix/X" + number;
    return SocketAnswers(socket) || SocketAnswers("@" + socket);
}

bool WaylandReachable(const DisplayEnvironment& env) {
    if (env.WaylandDisplay.empty()) return false;
    if (env.WaylandDisplay.front() == '/') return SocketAnswers(env.WaylandDisplay);
    return !env.RuntimeDir.empty() && SocketAnswers(env.RuntimeDir + "/" + env.WaylandDisplay);
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment() {
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("XDG_RUNTIME_DIR")};
}

bool DesktopDisplayReachable(const DisplayEnvironment& env) {
    const std::string_view platform = env.Platform;
    // Any other platform (offscreen, minimal, a frame buffer) shows no box that anyone would answer.
    const bool x11 = platform.empty() || platform.starts_with("xcb");
    const bool wayland = platform.empty() || platform.starts_with("wayland");
    return (x11 && X11Reachable(env.X11Display)) || (wayland && WaylandReachable(env));
}

}  // namespace lumenor
