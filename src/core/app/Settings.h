#pragma once
// The working values that persist in the settings file, with their start values.
#include <cstdint>
#include <functional>
#include <string>

#include "app/Addressing.h"
#include "link/LineSettings.h"

namespace lumenor {

class IniFile;

struct AppSettings : LineSettings {
    int Cz_const = 13492;
    bool DebugMode = false;
    bool AutoLoadTemplate = false;
    int MaxTries = 5;
    // The file's "Starting": whether an operation held the port open when the values were saved.
    bool Starting = false;

    AddressingMode MainMode = AddressingMode::Discovered;
    std::uint32_t MainSerialNumber = 0;
    std::uint32_t MainSystemNumber = 0;
};

inline constexpr char SettingsSection[] = "Settings";
inline constexpr char PortsSection[] = "Ports";

// Reads the settings file; a missing file leaves every value as it is. afterMainMode runs once the
// addressing mode and both addresses are read, before the try count and time limits. Returns a
// note for the person when a file is there but refused (a link, a folder, a device or a pipe, far
// too large), else nothing.
std::string LoadIni(const std::string& fileName, AppSettings& s, const std::function<void()>& afterMainMode = {});
// The same from a settings file already read.
void ReadSettings(const IniFile& ini, AppSettings& s, const std::function<void()>& afterMainMode = {});
// Writes the settings keys, keeping every other line of an existing file. False on failure.
bool SaveIni(const std::string& fileName, const AppSettings& s);

}  // namespace lumenor
