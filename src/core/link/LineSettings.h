#pragma once
// What the link needs of the line: the port and its speed, and how long an answer may take. The
// session's settings record extends it with the rest.
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace lumenor {

// The speeds a meter's line runs at, in the order of the pages' speed lists.
inline constexpr int LineSpeeds[] = {2400, 4800, 9600};

// The speed's place in LineSpeeds; -1 for any other.
constexpr int LineSpeedIndex(int baud) {
    for (int i = 0; i < static_cast<int>(std::size(LineSpeeds)); ++i)
        if (LineSpeeds[i] == baud) return i;
    return -1;
}

// How a network or modem channel is reached; unused on a plain serial port. An option left unset
// takes its channel's default (ChannelDefaults).
struct ChannelSettings {
    std::optional<int> LatencyMs;        // added to every answer's time limit
    std::optional<int> ConnectTimeoutS;  // bounds the connection or the dialling
    int WaitCallS = 120;                 // how long a listening line waits for the modem's call
    std::string DialNumber;              // non-empty: the serial port holds a modem that dials it
    std::string ModemInit;               // sent after "ATE0" when dialling; empty for none
};

struct LineSettings {
    int ComPort = 1;            // 0 = no port
    int ComSpeed = 9600;
    // Devices that the port names COM1, COM2, ... stand for, from the section [Ports].
    std::map<int, std::string> PortDevices;
    // A device path chosen instead of a numbered port (not kept in the file).
    std::string PortPath;

    ChannelSettings Channel;

    int MaxTimeout = 1500;      // ms
    int EraseTimeout = 10000;   // ms
};

}  // namespace lumenor
