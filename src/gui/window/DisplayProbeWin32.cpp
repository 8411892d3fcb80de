#include <windows.h>

#include <cstdlib>
#include <string_view>

#include "window/DisplayProbe.h"

namespace lumenor {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A service or a scheduled task runs on a window station that no one sees.
bool OnVisibleWindowStation() {
    USEROBJECTFLAGS flags{};
    HWINSTA station = ::GetProcessWindowStation();
    if (!station || !::GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) return false;
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment() {
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("XDG_RUNTIME_DIR")};
}

bool DesktopDisplayReachable(const DisplayEnvironment& env) {
    const std::string_view platform = env.Platform;
    // Any other platform (offscreen, minimal) shows no box that anyone would answer.
    if (!platform.empty() && !platform.starts_with("windows")) return false;
    return OnVisibleWindowStation();
}

}  // namespace lumenor
