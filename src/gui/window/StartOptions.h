#pragma once
// The window's command line: --port PORT (a "COMn" name or a device path) for this run, or
// --demo for simulated meters in memory. It is read before the window system is
// reached, so --help, --version and a refusal work without a display.
#include <optional>
#include <string>
#include <vector>

namespace lumenor {

struct StartOptions {
    std::optional<std::string> Port;
    bool Demo = false;
    bool Help = false;
    bool Version = false;
    std::string Error;  // empty when the command line was understood
};

// Qt's own options (-platform NAME, -style NAME, -reverse, ...) are passed over: the application
// object takes them.
StartOptions ParseStartOptions(const std::vector<std::string>& args);

inline constexpr char StartUsage[] =
    "usage: lumenor [--port PORT | --demo]\n"
    "  --port PORT  use PORT for this run: COM1 ... or a device path such as /dev/ttyUSB0\n"
    "  --demo       talk to three simulated meters sharing a line in memory, the first by its\n"
    "               serial number\n"
    "  --help       print this and end\n"
    "  --version    print the version and end\n";

}  // namespace lumenor
