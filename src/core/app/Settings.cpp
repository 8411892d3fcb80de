#include "app/Settings.h"

#include <algorithm>
#include <optional>

#include "app/ChannelSection.h"
#include "base/IniFile.h"
#include "base/Numbers.h"
#include "base/PrintableText.h"

namespace lumenor {
namespace {

// "MainSerialNumber" and "MainSystemNumber": a text that is not a whole number in the 32-bit
// unsigned range leaves the field as it is.
void ReadAddress(const IniFile& ini, const char* key, std::uint32_t& field) {
    // Parsed in 64 bits so that 4294967296 or -1 can be seen and refused instead of wrapping into
    // a valid address.
    std::int64_t v = 0;
    if (ParseInt64(ini.ReadString(SettingsSection, key, ""), v) && v >= 0 && v <= 0xFFFFFFFFLL)
        field = static_cast<std::uint32_t>(v);
}

// A key such as "COM3" or "com3" with a device name fills PortDevices[3]; OR with 0x20 folds the
// case of the three letters. The length test comes first so that the indexing and substr(3) have
// something to read. Entries are added to the map or overwritten, never removed.
void ReadPorts(const IniFile& ini, AppSettings& s) {
    for (const auto& [key, device] : ini.Section(PortsSection)) {
        std::int32_t n = 0;
        if (key.size() > 3 && (key[0] | 0x20) == 'c' && (key[1] | 0x20) == 'o' && (key[2] | 0x20) == 'm' &&
            ParseInt32(key.substr(3), n) && n > 0 && !device.empty())
            s.PortDevices[n] = device;
    }
}

std::string RefusedReason(FileReadFailure failure) {
    switch (failure) {
        case FileReadFailure::Link: return "символическая ссылка";
        case FileReadFailure::Folder: return "папка";
        case FileReadFailure::NotRegular: return "не обычный файл";
        case FileReadFailure::TooLarge: return "слишком большой";
        case FileReadFailure::Unreadable: break;
    }
    return "не читается";
}

}  // namespace

std::string LoadIni(const std::string& fileName, AppSettings& s, const std::function<void()>& afterMainMode) {
    // A file that cannot be read whole (a folder, a device, far too large) counts as no file: the
    // start values stay rather than the values of missing keys (no port, among them).
    IniFile::ReadFailure failure = IniFile::ReadFailure::Unreadable;
    const std::optional<IniFile> file = IniFile::Read(fileName, &failure);
    if (file) ReadSettings(*file, s, afterMainMode);
    if (file || failure == IniFile::ReadFailure::Unreadable) return {};  // missing: the first start
    return "Файл настроек " + PrintableText(fileName) + " не прочитан (" + RefusedReason(failure) +
           "): взяты начальные значения";
}

void ReadSettings(const IniFile& ini, AppSettings& s, const std::function<void()>& afterMainMode) {
    const char* S = SettingsSection;
    s.ComPort = ini.ReadInteger(S, "COM", 0);
    s.ComSpeed = ini.ReadInteger(S, "ComSpeed", 2400);
    s.Cz_const = ini.ReadInteger(S, "Cz", 13492);
    if (s.Cz_const == 0) s.Cz_const = 1;
    s.Starting = ini.ReadBool(S, "Starting", false);
    s.DebugMode = ini.ReadBool(S, "Debug", false);
    s.AutoLoadTemplate = ini.ReadBool(S, "AutoLoadTemplate", true);
    s.MainMode = static_cast<AddressingMode>(ini.ReadInteger(S, "MainMode", 0));
    ReadAddress(ini, "MainSerialNumber", s.MainSerialNumber);
    ReadAddress(ini, "MainSystemNumber", s.MainSystemNumber);
    if (afterMainMode) afterMainMode();
    s.MaxTries = std::max(1, ini.ReadInteger(S, "MaxTries", 5));
    s.MaxTimeout = std::max(10, ini.ReadInteger(S, "Timeout", 5000));
    s.EraseTimeout = std::max(100, ini.ReadInteger(S, "EraseTimeout", 10000));
    ReadPorts(ini, s);
    ReadChannel(ini, s);
}

bool SaveIni(const std::string& fileName, const AppSettings& s) {
    IniFile ini = IniFile::Load(fileName);
    const char* S = SettingsSection;
    ini.WriteInteger(S, "COM", s.ComPort);
    ini.WriteInteger(S, "ComSpeed", s.ComSpeed);
    ini.WriteBool(S, "Starting", s.Starting);
    ini.WriteBool(S, "Debug", s.DebugMode);
    ini.WriteBool(S, "AutoLoadTemplate", s.AutoLoadTemplate);
    ini.WriteInteger(S, "Cz", s.Cz_const);
    ini.WriteInteger(S, "MainMode", static_cast<int>(s.MainMode));
    const bool bySerial = s.MainMode == AddressingMode::SerialNumber;
    const bool bySystem = s.MainMode == AddressingMode::SystemNumber;
    ini.WriteString(S, "MainSerialNumber", bySerial ? std::to_string(s.MainSerialNumber) : "");
    ini.WriteString(S, "MainSystemNumber", bySystem ? std::to_string(s.MainSystemNumber) : "");
    ini.WriteInteger(S, "MaxTries", s.MaxTries);
    ini.WriteInteger(S, "Timeout", s.MaxTimeout);
    ini.WriteInteger(S, "EraseTimeout", s.EraseTimeout);
    WriteChannel(ini, s);
    return ini.Save(fileName);
}

}  // namespace lumenor
