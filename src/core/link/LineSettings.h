#pragma once
// What the link needs of the line: the port and its speed, and how long an answer may take. The
// session's settings record extends it with the rest.
#include <cstdint>
#include <map>
#include <string>

namespace lumenor {

struct LineSettings {
    int ComPort = 1;            // 0 = no port
    int ComSpeed = 9600;
    // Devices that the port names COM1, COM2, ... stand for, from the section [Ports].
    std::map<int, std::string> PortDevices;
    // A device path chosen instead of a numbered port (not kept in the file).
    std::string PortPath;

    int MaxTimeout = 1500;      // ms
    int EraseTimeout = 10000;   // ms
};

}  // namespace lumenor
