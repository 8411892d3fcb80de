#include "window/StartOptions.h"

namespace lumenor {

StartOptions ParseStartOptions(const std::vector<std::string>& args) {
    StartOptions o;
    for (std::size_t i = 0; i < args.size() && o.Error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.Help = true;
        } else if (arg == "--demo") {
            o.Demo = true;
        } else if (arg == "--port") {
            if (i + 1 >= args.size() || args[i + 1].empty()) o.Error = "--port needs a port name";
            else o.Port = args[++i];
        } else if (arg.rfind("--port=", 0) == 0 && arg.size() > 7) {
            o.Port = arg.substr(7);
        } else {
            o.Error = "unknown option " + arg;
        }
    }
    if (o.Error.empty() && o.Demo && o.Port) o.Error = "--port and --demo exclude each other";
    return o;
}

}  // namespace lumenor
