// The fault options of the simulated meter.
#include <algorithm>
#include <charconv>

#include "SimMeter.h"
#include "base/Numbers.h"

namespace lumenor::sim {
namespace {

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

// Pairs of hexadecimal digits, nothing else.
bool ParseHexBytes(const std::string& text, std::vector<std::uint8_t>& out) {
    if (text.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        std::uint8_t b = 0;
        const char* first = text.data() + i;
        if (std::from_chars(first, first + 2, b, 16).ptr != first + 2) return false;
        out.push_back(b);
    }
    return true;
}

}  // namespace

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
        if (word.rfind("data:", 0) == 0) {
            if (!ParseHexBytes(word.substr(5), f.Data)) return false;
            f.Kind = FaultKind::Reply;
        } else if (word.rfind("error:", 0) == 0) {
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
