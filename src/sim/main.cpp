// lumenor-sim: a simulated meter on a pseudo-terminal. Prints the device path as its first line,
// then answers requests until interrupted (SIGINT or SIGTERM).
#include <charconv>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "PtyServer.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) { stopRequested = true; }

bool ParseCount(const std::string& text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0 && value <= 10'000'000;
}

int Usage(const char* why) {
    if (why) std::cerr << "lumenor-sim: " << why << "\n";
    std::cerr << "usage: lumenor-sim [--state FILE] [--full-archive] [--hold-clock] [--save FILE] [--baud N]\n"
                 "                   [--delay MS]\n"
                 "                   [--fault CODE[:TRY]=KIND[,KIND...]]...\n"
                 "  --state FILE  load the meter's state (section [Meter]) from FILE\n"
                 "  --full-archive  fill the archives as full as the meter holds them (50 months, 500 events\n"
                 "                of type 7)\n"
                 "  --hold-clock  the meter's clock stands still (setting it moves it, and it stays there),\n"
                 "                so that reads seconds apart give the same time\n"
                 "  --save FILE   write the meter's state to FILE on exit\n"
                 "  --baud N      pace the line at N bit/s (10 bits a byte) as a real line would; without\n"
                 "                it bytes pass at once\n"
                 "  --delay MS    wait MS milliseconds after a request's last byte before answering,\n"
                 "                with or without --baud\n"
                 "  --fault SPEC  answer request CODE (every time, or only its TRY-th time) with a fault:\n"
                 "                silent, echo, noise, badsum, error:N, othercode, split, altkind,\n"
                 "                flood, data:HEX (answer with these data bytes),\n"
                 "                short (the data field cut to its first half, well framed),\n"
                 "                cut (only the first half of the answer's bytes, then silence),\n"
                 "                vanish (only the first half of the answer's bytes, then the line is\n"
                 "                closed, as a pulled adapter's, and the simulator ends),\n"
                 "                more (archives that never end: month answers say more remain, event\n"
                 "                answers are full of made-up records after the start asked for),\n"
                 "                replay (the answer to this code's first request, every time),\n"
                 "                reverse (month or event records in reverse order)\n"
                 "  --help        print this and end\n"
                 "  --version     print the version and end\n";
    return why ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lumenor::sim;
    SimState state = DefaultState();
    std::string saveFile;
    struct PendingFault {
        std::uint8_t Code;
        int Try;
        std::vector<Fault> Faults;
    };
    std::vector<PendingFault> faults;
    LinePace pace;
    bool holdClock = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") return Usage(nullptr);
        if (arg == "--version") {
            std::cout << "lumenor-sim " LUMENOR_VERSION "\n";
            return 0;
        }
        if (arg == "--full-archive") {
            FillFullArchive(state, MeterNow(state));
            continue;
        }
        if (arg == "--hold-clock") {
            holdClock = true;
            continue;
        }
        if (!hasValue) return Usage(("missing value for " + arg).c_str());
        const std::string value = argv[++i];
        if (arg == "--state") {
            std::string error;
            if (!LoadState(value, state, error)) return Usage(error.c_str());
        } else if (arg == "--save") {
            saveFile = value;
        } else if (arg == "--baud" || arg == "--delay") {
            int& target = arg == "--baud" ? pace.Baud : pace.DelayMs;
            if (!ParseCount(value, target)) return Usage(("bad value for " + arg + ": " + value).c_str());
        } else if (arg == "--fault") {
            PendingFault f;
            if (!ParseFaultSpec(value, f.Code, f.Try, f.Faults)) return Usage(("bad fault: " + value).c_str());
            faults.push_back(std::move(f));
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    if (holdClock) HoldMeterClock(state);
    SimMeter meter(state);
    for (const auto& f : faults)
        for (const Fault& fault : f.Faults) meter.AddFault(f.Code, f.Try, fault);
    PtyServer server(meter, pace);
    std::string error;
    if (!server.Open(error)) {
        std::cerr << "lumenor-sim: " << error << "\n";
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::cout << server.DevicePath() << std::endl;
    server.Serve(stopRequested);
    if (!saveFile.empty() && !SaveState(saveFile, meter.State())) {
        std::cerr << "lumenor-sim: cannot write " << saveFile << "\n";
        return 1;
    }
    return 0;
}
