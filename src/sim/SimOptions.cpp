#include "SimOptions.h"

#include <charconv>

#include "SimLine.h"

namespace lumenor::sim {
namespace {

bool ParseCount(const std::string& text, int& value, int most) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0 && value <= most;
}

struct Parser {
    SimOptions& o;
    SimState base = DefaultState();  // what the next --state file is loaded over
    int meters = 0;
    bool holdClock = false;

    // An option without a value; false when arg is none of them.
    bool Flag(const std::string& arg) {
        if (arg == "--help" || arg == "-h") o.Help = true;
        else if (arg == "--version") o.Version = true;
        else if (arg == "--hold-clock") holdClock = true;
        else if (arg == "--full-archive") FullArchive();
        else if (arg == "--modem") o.Modem = true;
        else return false;
        return true;
    }

    // Fills the archives of the meters given so far and of those still to come.
    void FullArchive() {
        FillFullArchive(base, MeterNow(base));
        for (SimState& s : o.Meters) FillFullArchive(s, MeterNow(s));
    }

    void Value(const std::string& arg, const std::string& value) {
        if (arg == "--state") {
            SimState s = base;
            if (LoadState(value, s, o.Error)) o.Meters.push_back(std::move(s));
        } else if (arg == "--save") {
            o.SaveFiles.push_back(value);
        } else if (arg == "--meters") {
            if (!ParseCount(value, meters, MostMeters) || meters < 1) o.Error = "bad value for --meters: " + value;
        } else if (arg == "--baud" || arg == "--delay") {
            int& target = arg == "--baud" ? o.Pace.Baud : o.Pace.DelayMs;
            if (!ParseCount(value, target, 10'000'000)) o.Error = "bad value for " + arg + ": " + value;
        } else if (arg == "--fault") {
            SimFaultOption f;
            if (ParseFaultSpec(value, f.Code, f.Try, f.Faults)) o.Faults.push_back(std::move(f));
            else o.Error = "bad fault: " + value;
        } else if (arg == "--modem-fault") {
            const std::optional<ModemOptions> faults = ParseModemFault(value);
            if (!faults) o.Error = "bad modem fault: " + value;
            o.ModemFaults = faults.value_or(ModemOptions{});
            o.Modem = true;  // a fault of the modem needs the modem
        } else {
            o.Error = "unknown option " + arg;
        }
    }

    void Finish() {
        if (o.Meters.empty()) o.Meters.push_back(base);
        if (meters > 0 && o.Meters.size() > 1) o.Error = "--meters takes one --state at most";
        else if (meters > 1) o.Meters = LineOfMeters(o.Meters.front(), meters);
        if (o.SaveFiles.size() > o.Meters.size()) o.Error = "more --save files than meters";
        if (holdClock)
            for (SimState& s : o.Meters) HoldMeterClock(s);
    }
};

}  // namespace

SimOptions ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions o;
    Parser p{o};
    for (std::size_t i = 0; i < args.size() && o.Error.empty() && !o.Help && !o.Version; ++i) {
        if (p.Flag(args[i])) continue;
        if (i + 1 >= args.size()) {
            o.Error = "missing value for " + args[i];
        } else {
            p.Value(args[i], args[i + 1]);
            ++i;
        }
    }
    if (o.Error.empty() && !o.Help && !o.Version) p.Finish();
    return o;
}

}  // namespace lumenor::sim
