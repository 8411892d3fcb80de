// The simulated meter's state file and the fault options.
#include <algorithm>

#include "SimMeter.h"
#include "app/IniFile.h"
#include "app/Numbers.h"
#include "meter/Password.h"

namespace lumenor::sim {
namespace {

constexpr char Section[] = "Meter";

bool ParseNumber(const std::string& text, std::uint32_t& value) {
    std::int32_t signedValue = 0;
    std::int64_t wide = 0;
    if (ParseInt64(text, wide) && wide >= 0 && wide <= 0xFFFFFFFFLL) {
        value = static_cast<std::uint32_t>(wide);
        return true;
    }
    if (ParseIniInteger(text, signedValue)) {
        value = static_cast<std::uint32_t>(signedValue);
        return true;
    }
    return false;
}

std::string PasswordText(const Password8& p) {
    std::string text;
    for (const Byte b : p) {
        if (b == 0) break;
        if (b < 0x80) {
            text += static_cast<char>(b);
        } else {
            text += static_cast<char>(0xC0 | b >> 6);
            text += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return text;
}

}  // namespace

SimState DefaultState() {
    SimState s;
    s.Password1 = s.Password2 = DefaultMeterPassword();
    PasswordFromText("11111111", s.GroupPassword1);
    PasswordFromText("22222222", s.GroupPassword2);
    return s;
}

bool LoadState(const std::string& fileName, SimState& s, std::string& error) {
    const IniFile ini = IniFile::Load(fileName);
    if (!ini.HasSection(Section)) {
        error = fileName + ": no [Meter] section";
        return false;
    }
    auto number = [&](const char* key, auto& field) {
        std::uint32_t v = 0;
        if (const auto text = ini.Find(Section, key); text && ParseNumber(*text, v))
            field = static_cast<std::remove_reference_t<decltype(field)>>(v);
    };
    auto password = [&](const char* key, Password8& field) {
        if (const auto text = ini.Find(Section, key); text && !PasswordFromText(*text, field))
            error = fileName + ": " + key + " cannot be a meter password";
    };
    number("SerialNumber", s.SerialNumber);
    number("SystemNumber", s.SystemNumber);
    number("GroupAddress", s.GroupAddress);
    number("VerHard", s.VerHard);
    number("NameSoft", s.NameSoft);
    number("VerSoft", s.VerSoft);
    number("FirmwareCRC", s.FirmwareCrc);
    number("ProductYear", s.ProductYear);
    number("ProductMonth", s.ProductMonth);
    number("ProductDay", s.ProductDay);
    password("Password1", s.Password1);
    password("Password2", s.Password2);
    password("GroupPassword1", s.GroupPassword1);
    password("GroupPassword2", s.GroupPassword2);
    return error.empty();
}

bool SaveState(const std::string& fileName, const SimState& s) {
    IniFile ini = IniFile::Load(fileName);
    ini.WriteString(Section, "SerialNumber", std::to_string(s.SerialNumber));
    ini.WriteString(Section, "SystemNumber", std::to_string(s.SystemNumber));
    ini.WriteString(Section, "GroupAddress", std::to_string(s.GroupAddress));
    ini.WriteString(Section, "VerHard", std::to_string(s.VerHard));
    ini.WriteString(Section, "NameSoft", std::to_string(s.NameSoft));
    ini.WriteString(Section, "VerSoft", std::to_string(s.VerSoft));
    ini.WriteString(Section, "FirmwareCRC", std::to_string(s.FirmwareCrc));
    ini.WriteString(Section, "ProductYear", std::to_string(s.ProductYear));
    ini.WriteString(Section, "ProductMonth", std::to_string(s.ProductMonth));
    ini.WriteString(Section, "ProductDay", std::to_string(s.ProductDay));
    ini.WriteString(Section, "Password1", PasswordText(s.Password1));
    ini.WriteString(Section, "Password2", PasswordText(s.Password2));
    ini.WriteString(Section, "GroupPassword1", PasswordText(s.GroupPassword1));
    ini.WriteString(Section, "GroupPassword2", PasswordText(s.GroupPassword2));
    return ini.Save(fileName);
}

bool ParseFaultSpec(const std::string& spec, std::uint8_t& code, int& tryNumber, std::vector<Fault>& faults) {
    const auto eq = spec.find('=');
    if (eq == std::string::npos) return false;
    std::string target = spec.substr(0, eq);
    tryNumber = 0;
    if (const auto colon = target.find(':'); colon != std::string::npos) {
        std::int32_t t = 0;
        if (!ParseInt32(target.substr(colon + 1), t) || t < 1) return false;
        tryNumber = t;
        target.resize(colon);
    }
    std::uint32_t c = 0;
    if (!ParseNumber(target, c) || c > 0xFF) return false;
    code = static_cast<std::uint8_t>(c);
    static const std::pair<const char*, FaultKind> Names[] = {
        {"silent", FaultKind::Silent}, {"echo", FaultKind::Echo},       {"noise", FaultKind::Noise},
        {"badsum", FaultKind::BadChecksum}, {"othercode", FaultKind::OtherCode},
        {"split", FaultKind::Split},   {"altkind", FaultKind::AltKind}, {"flood", FaultKind::Flood},
    };
    faults.clear();
    std::string rest = spec.substr(eq + 1);
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string word = rest.substr(0, comma);
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        Fault f;
        if (word.rfind("error:", 0) == 0) {
            std::uint32_t e = 0;
            if (!ParseNumber(word.substr(6), e) || e == 0 || e > 0xFFFF) return false;
            f.Kind = FaultKind::ErrorCode;
            f.ErrorCode = static_cast<std::uint16_t>(e);
        } else {
            const auto* it = std::find_if(std::begin(Names), std::end(Names),
                                          [&](const auto& n) { return word == n.first; });
            if (it == std::end(Names)) return false;
            f.Kind = it->second;
        }
        faults.push_back(f);
    }
    return !faults.empty();
}

}  // namespace lumenor::sim
