#pragma once
// The window's command line: --port PORT (a "COMn" name or a device path) for this run, or
// --demo for a simulated meter on a pseudo-terminal.
#include <optional>
#include <string>
#include <vector>

namespace lumenor {

struct StartOptions {
    std::optional<std::string> Port;
    bool Demo = false;
    bool Help = false;
    std::string Error;  // empty when the command line was understood
};

StartOptions ParseStartOptions(const std::vector<std::string>& args);

inline constexpr char StartUsage[] =
    "usage: lumenor [--port PORT | --demo]\n"
    "  --port PORT  use PORT for this run: COM1 ... or a device path such as /dev/ttyUSB0\n"
    "  --demo       talk to a simulated meter on a pseudo-terminal\n";

}  // namespace lumenor
