// lumenor-sim: simulated meters on a pseudo-terminal (or behind a TCP front: --listen, --call).
// Prints the device path (the TCP address) as its first line (and, with more than one meter, their
// serial numbers as the second), then answers requests until interrupted (SIGINT or SIGTERM).
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "PtyServer.h"
#include "Rfc2217Filter.h"
#include "SimOptions.h"

namespace {

// Turns the command line into a line of simulated meters, serves them on a pseudo-terminal or
// through a TCP front, and writes out their states at the end. main parses the options, builds the
// SimLine and gives its meters their faults; then either ServeTcp or the rest of main opens the
// transport, prints the first line through TellLine and blocks in the serving call. That call
// takes stopRequested by reference, and the signal handler does nothing but set it, so an
// interrupt leads back through SaveStates. On both paths the handlers are in place before the
// first line is printed, so a reader may signal as soon as it has that line.
std::atomic<bool> stopRequested{false};

// A store to a lock-free atomic is one of the few things a signal handler may do. Saving and
// printing wait until the serving call has returned.
void OnSignal(int) { stopRequested = true; }

// A null why means that help was asked for: status 0 and the text alone. Otherwise the reason
// comes first and the status is 2. Both go to stderr, so a reader waiting on stdout never takes
// usage text for a device path.
int Usage(const char* why) {
    if (why) std::cerr << "lumenor-sim: " << why << "\n";
    std::cerr << "usage: lumenor-sim [--state FILE]... [--meters N] [--full-archive] [--hold-clock] [--save FILE]...\n"
                 "                   [--baud N] [--delay MS]\n"
                 "                   [--listen [HOST]:PORT | --call HOST:PORT [--ident TEXT] [--heartbeat S]] [--rfc2217]\n"
                 "                   [--fault CODE[:TRY]=KIND[,KIND...]]...\n"
                 "                   [--modem] [--modem-fault KIND]\n"
                 "  --state FILE  load a meter's state (section [Meter]) from FILE; given again, another\n"
                 "                meter on the same line\n"
                 "  --meters N    N meters on the line (at most 254), their serial and system numbers\n"
                 "                counted up from those of the state (3141592, 3141593, ... by default);\n"
                 "                each answers its own numbers, all answer address 0 at once and the\n"
                 "                answers collide\n"
                 "  --full-archive  fill the archives as full as the meter holds them (50 months, 500 events\n"
                 "                of type 7)\n"
                 "  --hold-clock  the meter's clock stands still (setting it moves it, and it stays there),\n"
                 "                so that reads seconds apart give the same time\n"
                 "  --save FILE   write the meter's state to FILE on exit; given again, the next meter's\n"
                 "  --baud N      pace the line at N bit/s (10 bits a byte) as a real line would; without\n"
                 "                it bytes pass at once\n"
                 "  --delay MS    wait MS milliseconds after a request's last byte before answering,\n"
                 "                with or without --baud\n"
                 "  --fault SPEC  answer request CODE (every time, or only its TRY-th time) with a fault,\n"
                 "                on every meter of the line:\n"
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
                 "  --modem       an AT modem in front of the meters, as a dialled GSM/CSD modem: it\n"
                 "                answers OK to AT commands (echo on until ATE0), CONNECT 9600 to ATD and\n"
                 "                then passes bytes to the meters, until +++ with half a second of silence\n"
                 "                on each side returns it to its commands; ATH hangs up (NO CARRIER)\n"
                 "  --modem-fault KIND  (implies --modem) busy, noanswer, nodialtone, nocarrier, error: ATD\n"
                 "                is answered with BUSY, NO ANSWER, NO DIALTONE, NO CARRIER or ERROR;\n"
                 "                silent: ATD is never answered (any byte ends the dial with NO CARRIER);\n"
                 "                drop[:N]: the carrier is lost half-way through the N-th answer of each\n"
                 "                call (the first by default): NO CARRIER, back to commands\n"
                 "  --listen [HOST]:PORT  serve the meters on a TCP port instead of a pseudo-terminal, as an\n"
                 "                Ethernet gateway in raw mode does: one client at a time, a second one told\n"
                 "                \"Port already in use\" and turned away; port 0 lets the system choose;\n"
                 "                the first line printed is HOST:PORT\n"
                 "  --call HOST:PORT  be a modem that calls the program: connect to HOST:PORT (again and\n"
                 "                again until it answers, and again after it hangs up), send the\n"
                 "                identification line, then serve the meters over the connection\n"
                 "  --rfc2217     (with --listen or --call) speak RFC 2217 over the connection, as a\n"
                 "                gateway with telnet COM-port control: BINARY and COM-PORT are taken up,\n"
                 "                every setting confirmed, 0xFF doubled both ways\n"
                 "  --ident TEXT  the calling modem's identification (default LUMENOR-SIM MODEM; empty: none)\n"
                 "  --heartbeat S send the identification again after every S quiet seconds\n"
                 "  --help        print this and end\n"
                 "  --version     print the version and end\n";
    return why ? 2 : 0;
}

// One write, so that a reader that takes the first line and goes loses nothing it wanted.
void TellLine(const std::string& device, const lumenor::sim::SimLine& line) {
    std::string text = device + "\n";
    // A single meter gets no second line, so a reader must know how many meters it asked for
    // before it waits for one. Three meters with the default numbers give "3141592 3141593
    // 3141594".
    if (line.Size() > 1) {
        for (std::size_t k = 0; k < line.Size(); ++k)
            text += (k ? " " : "") + std::to_string(line.Meter(k).State().SerialNumber);
        text += "\n";
    }
    // The flush matters when stdout is a pipe: the text would otherwise stay in the buffer while
    // the program serves, and the reader would wait for it in vain.
    std::cout << text << std::flush;
}

// Pairs the k-th file with the k-th meter, so there must be no more files than meters; meters
// beyond the last file are not saved. The first failed write ends the loop with status 1: files
// before it stay written, those after it are not tried.
int SaveStates(const lumenor::sim::SimOptions& options, lumenor::sim::SimLine& line) {
    for (std::size_t k = 0; k < options.SaveFiles.size(); ++k)
        if (!lumenor::sim::SaveState(options.SaveFiles[k], line.Meter(k).State())) {
            std::cerr << "lumenor-sim: cannot write " << options.SaveFiles[k] << "\n";
            return 1;
        }
    return 0;
}

// The meters behind a TCP front: listening for clients, or calling the program.
int ServeTcp(const lumenor::sim::SimOptions& options, lumenor::sim::SimLine& line) {
    lumenor::sim::TcpFront front(line, options.Pace);
    // The front owns the filter and uses the same one for each client in turn. Without it the
    // bytes pass unchanged.
    if (options.Rfc2217) front.SetFilter(std::make_unique<lumenor::sim::Rfc2217Filter>());
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // main comes here only with Listen or Call set, so the else branch can take Call for granted.
    if (options.Listen) {
        std::string error;
        // A failed Listen returns before SaveStates: nothing is printed on stdout and no save file
        // is touched.
        if (!front.Listen(options.ListenHost, options.ListenPort, error)) {
            std::cerr << "lumenor-sim: " << error << "\n";
            return 1;
        }
        // Must follow Listen, because with port 0 the real port is known only once the system has
        // chosen it.
        TellLine(front.Address(), line);
        front.ServeClients(stopRequested);
    } else {
        // Printed before any connection exists: this is the address about to be called, not a sign
        // that it answered.
        TellLine(options.CallHost + ":" + std::to_string(options.CallPort), line);
        front.CallProgram(options.CallHost, options.CallPort, options.Caller, stopRequested);
    }
    return SaveStates(options, line);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lumenor::sim;
    SimOptions options = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    // Help and version are looked at before Error, so they win with status 0 if the parser has set
    // both.
    if (options.Help) return Usage(nullptr);
    if (options.Version) {
        std::cout << "lumenor-sim " LUMENOR_VERSION "\n";
        return 0;
    }
    if (!options.Error.empty()) return Usage(options.Error.c_str());
    SimLine line(options.Meters);
    // Each fault goes to every meter: 3 meters and two --fault options of two kinds each make 3 *
    // 2 * 2 = 12 calls. This has to be done before serving starts, so that the first request
    // already meets its fault.
    for (std::size_t k = 0; k < line.Size(); ++k)
        for (const auto& f : options.Faults)
            for (const Fault& fault : f.Faults) line.Meter(k).AddFault(f.Code, f.Try, fault);
    // Set ahead of both transports, so it holds for ServeTcp too: a write to a closed pipe or
    // socket then fails with an error instead of ending the process before the states are saved.
    std::signal(SIGPIPE, SIG_IGN);  // a reader that has its device path may close our output
    if (options.Listen || options.Call) return ServeTcp(options, line);
    PtyServer server(line, options.Pace);
    SimModem modem(options.ModemFaults);
    // The modem object exists either way, but stands in front of the meters only when asked for.
    // It is put there before Open, so no client can reach the meters past it.
    if (options.Modem) server.UseModem(modem);
    std::string error;
    if (!server.Open(error)) {
        std::cerr << "lumenor-sim: " << error << "\n";
        return 1;
    }
    // Installed only after Open has succeeded; until then an interrupt ends the program in the
    // default way, with nothing saved.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    TellLine(server.DevicePath(), line);
    server.Serve(stopRequested);
    return SaveStates(options, line);
}
