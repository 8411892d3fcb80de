// Commands that change the setup: modes, system number, personal passwords, clock, relay,
// summer/winter table and consumer limits.
#include <bit>

#include "SimCommands.h"
#include "meter/Encodings.h"

namespace lumenor::sim {
namespace {

constexpr std::uint32_t TariffModeBits = StateBit::SingleTariff | StateBit::EightTariffs;
constexpr int RelayModeShift = 7;  // relay-mode bits 0..5 are state bits 7..12
constexpr std::uint32_t RelayModeBits = 0x3Fu << RelayModeShift;
constexpr int SpeedShift = 21;
constexpr std::uint32_t SpeedBits = 3u << SpeedShift;
constexpr std::uint8_t RelayOn = 5, RelayOff = 0;
constexpr std::size_t MaxSummerWinterYears = 10;

// Event types and their cause bits.
constexpr std::uint8_t EventClockSet = 5, EventLoadOff = 10, EventLoadOn = 11;
constexpr std::uint8_t OffByCommand = 0x08, OnByCommand = 0x02;

bool TariffModeBitsFor(std::uint8_t tariffs, std::uint32_t& bits) {
    switch (tariffs) {
        case 1: bits = StateBit::SingleTariff; return true;
        case 4: bits = 0; return true;
        case 8: bits = StateBit::EightTariffs; return true;
        default: return false;
    }
}

// Selector, then one byte per selected setting: tariff mode, relay mode, speed. All or nothing.
SimReply SetupVars(SimContext& c, Data d) {
    if (d.empty() || d.size() != 1 + static_cast<std::size_t>(std::popcount(d[0] & 7u))) return Refuse(ErrDataLength);
    std::uint32_t bits = c.State.StateBits;
    std::size_t pos = 1;
    if (d[0] & 1) {
        std::uint32_t mode = 0;
        if (!TariffModeBitsFor(d[pos++], mode)) return Refuse(ErrDataValue);
        bits = (bits & ~TariffModeBits) | mode;
    }
    if (d[0] & 2) {
        if (d[pos] > 0x3F) return Refuse(ErrDataValue);
        bits = (bits & ~RelayModeBits) | static_cast<std::uint32_t>(d[pos++]) << RelayModeShift;
    }
    if (d[0] & 4) {
        if (d[pos] > 2) return Refuse(ErrDataValue);
        bits = (bits & ~SpeedBits) | static_cast<std::uint32_t>(d[pos++]) << SpeedShift;
    }
    c.State.StateBits = bits;
    return {};
}

SimReply SysNumber(SimContext& c, Data d) {
    c.State.SystemNumber = static_cast<std::uint32_t>(Le(d, 0, 4));
    return {};
}

SimReply Password1(SimContext& c, Data d) {
    std::copy(d.begin(), d.end(), c.State.Password1.begin());
    return {};
}

SimReply Password2(SimContext& c, Data d) {
    std::copy(d.begin(), d.end(), c.State.Password2.begin());
    return {};
}

// Seconds, minutes, hours, year, month, day, day of week; the day of week follows from the date.
SimReply SetClock(SimContext& c, Data d) {
    TDateTime value = 0;
    if (!TryEncodeDateTime({2000 + d[3], d[4], d[5], d[2], d[1], d[0], 0}, value)) return Refuse(ErrDataValue);
    const std::uint32_t before = ConvertDateTime(MeterNow(c.State));
    SetMeterClock(c.State, value);
    LogEvent(c.State, EventClockSet,
             {static_cast<std::uint8_t>(before), static_cast<std::uint8_t>(before >> 8),
              static_cast<std::uint8_t>(before >> 16), static_cast<std::uint8_t>(before >> 24)});
    return {};
}

SimReply Relay(SimContext& c, Data d) {
    if (d[0] != RelayOn && d[0] != RelayOff) return Refuse(ErrDataValue);
    const bool off = d[0] == RelayOff;
    c.State.StateBits = off ? c.State.StateBits | StateBit::RelayDisconnected
                            : c.State.StateBits & ~StateBit::RelayDisconnected;
    LogEvent(c.State, off ? EventLoadOff : EventLoadOn, {off ? OffByCommand : OnByCommand, 0, 0, 0});
    return {};
}

// Year1, Year2, then the words of the years from Year1 on, as many as were sent.
SimReply SummerWinter(SimContext& c, Data d) {
    if (d.size() < 2 || (d.size() - 2) % 4 != 0 || (d.size() - 2) / 4 > MaxSummerWinterYears)
        return Refuse(ErrDataLength);
    const std::size_t entries = (d.size() - 2) / 4;
    for (std::size_t i = 0; i < entries; ++i)
        c.State.SummerWinter[d[0] + static_cast<int>(i)] = {static_cast<std::uint16_t>(Le(d, 2 + 4 * i, 2)),
                                                             static_cast<std::uint16_t>(Le(d, 4 + 4 * i, 2))};
    return {};
}

SimReply Limits(SimContext& c, Data d) {
    if (d[6] < 1 || d[6] > 8) return Refuse(ErrDataValue);
    c.State.LimPwr = static_cast<std::uint16_t>(Le(d, 0, 2));
    c.State.LimEng = static_cast<std::uint16_t>(Le(d, 2, 2));
    c.State.TimeOff = static_cast<std::uint16_t>(Le(d, 4, 2));
    c.State.FineTarif = d[6];
    return {};
}

// Setup writes need level 1 only, like the reads: level 2 is kept for calibration and production.
constexpr SimCommand Table[] = {
    {0x13, 1, SetupVars}, {0x14, 1, SysNumber},  {0x15, 1, Password1},
    {0x16, 1, Password2},         {0x17, 1, SetClock},   {0x1A, 1, Relay},
    {0x1B, 1, SummerWinter}, {0x1C, 1, Limits},
};

}  // namespace

std::span<const SimCommand> ConfigCommands() { return Table; }

void LogEvent(SimState& state, std::uint8_t type, std::array<std::uint8_t, 4> data) {
    state.Events.push_back({type, ConvertDateTime(MeterNow(state)), data});
}

}  // namespace lumenor::sim
