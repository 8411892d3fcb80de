#include "Options.h"

#include <algorithm>
#include <utility>

namespace lumenor::cli {

bool ParseGlobalOptions(const std::vector<std::string>& args, GlobalOptions& o, std::string& error) {
    const std::pair<const char*, std::optional<std::string> GlobalOptions::*> valued[] = {
        {"--port", &GlobalOptions::Port},         {"--speed", &GlobalOptions::Speed},
        {"--serial", &GlobalOptions::Serial},     {"--system", &GlobalOptions::System},
        {"--password", &GlobalOptions::Password}, {"--level", &GlobalOptions::Level},
        {"--tries", &GlobalOptions::Tries},       {"--timeout", &GlobalOptions::Timeout},
        {"--erase-timeout", &GlobalOptions::EraseTimeout}, {"--log", &GlobalOptions::Log},
        {"--group", &GlobalOptions::Group},       {"--group-password", &GlobalOptions::GroupPassword},
        {"--serials", &GlobalOptions::Serials},
        {"--dial", &GlobalOptions::Dial},         {"--modem-init", &GlobalOptions::ModemInit},
        {"--latency", &GlobalOptions::Latency},   {"--connect-timeout", &GlobalOptions::ConnectTimeout},
        {"--wait-call", &GlobalOptions::WaitCall},
    };
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) break;
        if (a == "--yes") { o.Yes = true; continue; }
        if (a == "--help" || a == "-h") { o.Help = true; continue; }
        if (a == "--version") { o.Version = true; continue; }
        std::string name = a, value;
        bool inlineValue = false;
        if (const auto eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        bool known = false;
        for (const auto& [option, field] : valued) {
            if (name != option) continue;
            known = true;
            if (!inlineValue) {
                if (i + 1 >= args.size()) {
                    error = "option " + name + " needs a value";
                    return false;
                }
                value = args[++i];
            }
            if (o.*field) o.Repeated.push_back(name);
            o.*field = value;
            const bool secret = field == &GlobalOptions::Password || field == &GlobalOptions::GroupPassword;
            if (secret && value == "-" && std::find(o.FromInput.begin(), o.FromInput.end(), field) == o.FromInput.end())
                o.FromInput.push_back(field);
        }
        if (!known) {
            error = "unknown option " + a;
            return false;
        }
    }
    if (i < args.size()) o.Command = args[i++];
    o.Arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return true;
}

}  // namespace lumenor::cli
