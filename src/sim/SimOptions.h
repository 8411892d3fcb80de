#pragma once
// lumenor-sim's command line: the meters on the line, their pace and their faults.
#include <cstdint>
#include <string>
#include <vector>

#include "LinePace.h"
#include "SimMeter.h"
#include "SimModem.h"
#include "TcpFront.h"

namespace lumenor::sim {

struct SimFaultOption {
    std::uint8_t Code = 0;
    int Try = 0;
    std::vector<Fault> Faults;
};

struct SimOptions {
    std::vector<SimState> Meters;        // in line order; the first is the default meter
    std::vector<std::string> SaveFiles;  // the k-th is written from the k-th meter on exit
    std::vector<SimFaultOption> Faults;  // put on every meter
    LinePace Pace;
    bool Modem = false;  // an AT modem in front of the meters
    ModemOptions ModemFaults;
    // A TCP front instead of the pseudo-terminal: listening (--listen), or calling the program
    // (--call) with the words of a modem.
    std::string ListenHost, CallHost;
    std::uint16_t ListenPort = 0, CallPort = 0;
    bool Listen = false, Call = false;
    bool Rfc2217 = false;  // the TCP front speaks telnet's COM-port control, as an RFC 2217 gateway
    CallerWords Caller;
    bool Help = false;
    bool Version = false;
    std::string Error;  // empty when the command line was understood
};

// --state FILE gives one meter (repeated, one meter each); --meters N puts N meters on the line,
// numbered up from the one state (the default one without --state).
SimOptions ParseSimOptions(const std::vector<std::string>& args);

inline constexpr int MostMeters = 254;

}  // namespace lumenor::sim
