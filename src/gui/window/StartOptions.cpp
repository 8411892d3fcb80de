#include "window/StartOptions.h"

#include <algorithm>
#include <string_view>

namespace lumenor {
namespace {

// The options Qt's application object reads itself, with one dash or two; those that take the
// next argument as their value, unless it is joined with '='.
constexpr std::string_view QtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "name", "title",
    "visual", "ncols", "cmap", "qmljsdebugger",
};
constexpr std::string_view QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// How many arguments a Qt option at args[i] takes (itself and its value); 0 when it is none.
std::size_t QtOptionLength(const std::vector<std::string>& args, std::size_t i) {
    std::string_view arg = args[i];
    if (!arg.starts_with('-')) return 0;
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    const std::size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    if (std::ranges::find(QtFlags, name) != std::end(QtFlags)) return eq == std::string_view::npos ? 1 : 0;
    if (std::ranges::find(QtOptionsWithValue, name) == std::end(QtOptionsWithValue)) return 0;
    return eq != std::string_view::npos || i + 1 >= args.size() ? 1 : 2;
}

}  // namespace

StartOptions ParseStartOptions(const std::vector<std::string>& args) {
    StartOptions o;
    for (std::size_t i = 0; i < args.size() && o.Error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.Help = true;
        } else if (arg == "--version") {
            o.Version = true;
        } else if (arg == "--demo") {
            o.Demo = true;
        } else if (arg == "--port") {
            if (i + 1 >= args.size() || args[i + 1].empty()) o.Error = "--port needs a port name";
            else o.Port = args[++i];
        } else if (arg.rfind("--port=", 0) == 0 && arg.size() > 7) {
            o.Port = arg.substr(7);
        } else if (const std::size_t taken = QtOptionLength(args, i); taken > 0) {
            i += taken - 1;
        } else {
            o.Error = "unknown option " + arg;
        }
    }
    if (o.Error.empty() && o.Demo && o.Port) o.Error = "--port and --demo exclude each other";
    return o;
}

}  // namespace lumenor
