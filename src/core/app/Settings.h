#pragma once
// The working values that persist in the settings file, with their start values.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace lumenor {

struct AppSettings {
    int ComPort = 1;            // 0 = no port
    int ComSpeed = 9600;
    int Cz_const = 13492;
    bool Starting = false;      // the serial port is open
    bool DebugMode = false;
    bool AutoLoadTemplate = false;
    int MainMode = 0;           // addressing mode 0, 1 or 2
    std::uint32_t MainSerialNumber = 0;
    std::uint32_t MainSystemNumber = 0;
    int MaxTries = 5;
    int MaxTimeout = 1500;      // ms
    int EraseTimeout = 10000;   // ms
    // Devices that the port names COM1, COM2, ... stand for, from the section [Ports].
    std::map<int, std::string> PortDevices;
    // A device path chosen instead of a numbered port (not kept in the file).
    std::string PortPath;
};

inline constexpr char SettingsSection[] = "Settings";
inline constexpr char PortsSection[] = "Ports";

// Reads the settings file; a missing file leaves every value as it is. afterMainMode runs once the
// addressing mode and both addresses are read, before the try count and time limits.
void LoadIni(const std::string& fileName, AppSettings& s, const std::function<void()>& afterMainMode = {});
// Writes the settings keys, keeping every other line of an existing file. False on failure.
bool SaveIni(const std::string& fileName, const AppSettings& s);

}  // namespace lumenor
