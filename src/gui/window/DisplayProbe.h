#pragma once
// Whether a message box would reach a person: the window system the program would start on is an
// X or Wayland display that answers (DisplayProbePosix.cpp), or on Windows the desktop of an
// interactive session (DisplayProbeWin32.cpp). Asked before the application object exists, since
// Qt ends the process when it cannot reach its display.
#include <string>

namespace lumenor {

struct DisplayEnvironment {
    std::string Platform;        // QT_QPA_PLATFORM
    std::string X11Display;      // DISPLAY (not looked at on Windows)
    std::string WaylandDisplay;  // WAYLAND_DISPLAY (not looked at on Windows)
    std::string RuntimeDir;      // XDG_RUNTIME_DIR (not looked at on Windows)
};

DisplayEnvironment CurrentDisplayEnvironment();

// True when the environment names a display this program could show a window on and, for a local
// display, its socket takes a connection. A remote X display is taken on trust. On Windows: the
// platform is Windows' own and this process runs on a desktop a person sees (not as a service).
bool DesktopDisplayReachable(const DisplayEnvironment& env);

}  // namespace lumenor
