/*
 * Turns the argument list into SimOptions in two stages. Each argument is tried as a flag first
 * and otherwise takes the next one as its value; once all are read, Finish settles what depends on
 * the whole line, such as the number of meters and options that exclude each other. Problems are
 * reported through the Error text, and reading stops at the first one. Order matters for the
 * archive and state options, because each state file is loaded over the base as it stands at that
 * moment.
 */
#include "SimOptions.h"

#include <charconv>

#include "SimLine.h"
#include "link/LineAddress.h"

namespace lumenor::sim {
namespace {

// HOST:PORT as a line address takes it (an IPv6 address in brackets); to listen, the host may be
// left out (every address) and port 0 lets the system choose one.
bool ParseHostPort(const std::string& text, bool anyPort, std::string& host, std::uint16_t& port) {
    const bool zero = anyPort && text.size() >= 2 && text.compare(text.size() - 2, 2, ":0") == 0;
    const auto address = lumenor::ParseLineAddress((anyPort ? "listen://" : "tcp://") + (zero ? text.substr(0, text.size() - 1) + "1" : text));
    if (!address) return false;
    host = address->Host;
    port = zero ? 0 : address->Port;
    return true;
}

// The whole text must be a number from 0 to most; "12x" and "-1" fail. A refused number may
// already be stored in value, so callers must set Error on false.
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
        // The clock option is only noted here, since more meters may follow; Finish applies it.
        if (arg == "--help" || arg == "-h") o.Help = true;
        else if (arg == "--version") o.Version = true;
        else if (arg == "--hold-clock") holdClock = true;
        else if (arg == "--full-archive") FullArchive();
        else if (arg == "--modem") o.Modem = true;
        else if (arg == "--rfc2217") o.Rfc2217 = true;
        else return false;
        return true;
    }

    // Fills the archives of the meters given so far and of those still to come.
    void FullArchive() {
        // Each state is filled against its own clock, which may differ from the computer's.
        FillFullArchive(base, MeterNow(base));
        for (SimState& s : o.Meters) FillFullArchive(s, MeterNow(s));
    }

    void Value(const std::string& arg, const std::string& value) {
        if (arg == "--state") {
            // Works on a copy of the base, so one file's settings do not leak into the next meter.
            SimState s = base;
            if (LoadState(value, s, o.Error)) o.Meters.push_back(std::move(s));
        } else if (arg == "--save") {
            o.SaveFiles.push_back(value);
        } else if (arg == "--meters") {
            // ParseCount lets 0 through, hence the extra test.
            if (!ParseCount(value, meters, MostMeters) || meters < 1) o.Error = "bad value for --meters: " + value;
        } else if (arg == "--baud" || arg == "--delay") {
            int& target = arg == "--baud" ? o.Pace.Baud : o.Pace.DelayMs;
            if (!ParseCount(value, target, 10'000'000)) o.Error = "bad value for " + arg + ": " + value;
        } else if (arg == "--listen" || arg == "--call") {
            const bool listen = arg == "--listen";
            std::string& host = listen ? o.ListenHost : o.CallHost;
            std::uint16_t& port = listen ? o.ListenPort : o.CallPort;
            if (!ParseHostPort(value, listen, host, port)) o.Error = "bad address for " + arg + ": " + value;
            (listen ? o.Listen : o.Call) = true;
        } else if (arg == "--ident") {
            o.Caller.Identification = value;
        } else if (arg == "--heartbeat") {
            if (!ParseCount(value, o.Caller.HeartbeatS, 86400)) o.Error = "bad value for --heartbeat: " + value;
        } else if (arg == "--fault") {
            SimFaultOption f;
            if (ParseFaultSpec(value, f.Code, f.Try, f.Faults)) o.Faults.push_back(std::move(f));
            else o.Error = "bad fault: " + value;
        } else if (arg == "--modem-fault") {
            const std::optional<ModemOptions> faults = ParseModemFault(value);
            if (!faults) o.Error = "bad modem fault: " + value;
            // The last such option wins. On a bad value the default stands in, but Error is
            // already set.
            o.ModemFaults = faults.value_or(ModemOptions{});
            o.Modem = true;  // a fault of the modem needs the modem
        } else {
            o.Error = "unknown option " + arg;
        }
    }

    void Finish() {
        // Without a state file the base itself becomes the meter, including an archive filled into
        // it.
        if (o.Meters.empty()) o.Meters.push_back(base);
        if (meters > 0 && o.Meters.size() > 1) o.Error = "--meters takes one --state at most";
        else if (meters > 1) o.Meters = LineOfMeters(o.Meters.front(), meters);
        if (o.SaveFiles.size() > o.Meters.size()) o.Error = "more --save files than meters";
        if (o.Listen && o.Call) o.Error = "--listen and --call exclude each other";
        if (o.Rfc2217 && !o.Listen && !o.Call) o.Error = "--rfc2217 needs --listen or --call";
        // Comes last so that the meters made by LineOfMeters are held too.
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
        // An unknown option at the very end is also reported as missing its value, since only
        // Value can tell that it is unknown.
        if (i + 1 >= args.size()) {
            o.Error = "missing value for " + args[i];
        } else {
            p.Value(args[i], args[i + 1]);
            ++i;
        }
    }
    // Skipped after an error, help or version, so Meters may then be empty; callers must look at
    // those three before using the meters.
    if (o.Error.empty() && !o.Help && !o.Version) p.Finish();
    return o;
}

}  // namespace lumenor::sim
