// Calibration and production: metrological constants, clock calibration, erasing the stored data,
// the high-constant mode, serial number and production date. All need access level 2.
#include "SimCommands.h"
#include "meter/Encodings.h"

namespace lumenor::sim {
namespace {

// Constants by selector bit, in bit order, with their bytes on the wire; a write keeps any higher bytes.
struct MetroField {
    int Size;
    void (*Set)(TCounterMetroConsts&, std::uint64_t);
};
constexpr MetroField MetroFields[] = {
    {6, [](TCounterMetroConsts& m, std::uint64_t v) { m.const_clock = static_cast<std::int64_t>(v); }},
    {2, [](TCounterMetroConsts& m, std::uint64_t v) { m.c_PHASECORR1 = static_cast<Word>(v); }},
    {2, [](TCounterMetroConsts& m, std::uint64_t v) { m.c_GAINCORR1 = static_cast<Word>(v); }},
    {4, [](TCounterMetroConsts& m, std::uint64_t v) { m.c_POFFSET1 = static_cast<Cardinal>(v); }},
    {2, [](TCounterMetroConsts& m, std::uint64_t v) { m.c_STARTCURR = (m.c_STARTCURR & 0xFFFF0000u) | static_cast<Cardinal>(v); }},
    {2, [](TCounterMetroConsts& m, std::uint64_t v) { m.c_CORRCOMP = static_cast<Word>(v); }},
    {4, [](TCounterMetroConsts& m, std::uint64_t v) { m.kv1_10_2power32 = static_cast<Cardinal>(v); }},
};
constexpr std::uint8_t ClockBit = 0x01;
constexpr std::uint8_t MetroBits = 0x7E;

std::array<Byte, 6> CalibrationStamp(TDateTime now) {  // second, minute, hour, year, month, day
    DateTimeParts p;
    DecodeDateTime(now, p);
    return {static_cast<Byte>(p.second), static_cast<Byte>(p.minute), static_cast<Byte>(p.hour),
            static_cast<Byte>(p.year - 2000), static_cast<Byte>(p.month), static_cast<Byte>(p.day)};
}

SimReply MetroConsts(SimContext& c, Data d) {
    if (d.empty()) return Refuse(ErrDataLength);
    std::size_t expected = 1;
    for (int bit = 0; bit < 7; ++bit)
        if (d[0] >> bit & 1) expected += static_cast<std::size_t>(MetroFields[bit].Size);
    if (d.size() != expected) return Refuse(ErrDataLength);
    std::size_t pos = 1;
    for (int bit = 0; bit < 7; ++bit) {
        if (!(d[0] >> bit & 1)) continue;
        MetroFields[bit].Set(c.State.Metro, Le(d, pos, MetroFields[bit].Size));
        pos += static_cast<std::size_t>(MetroFields[bit].Size);
    }
    const auto stamp = CalibrationStamp(MeterNow(c.State));
    if (d[0] & ClockBit) c.State.Metro.ClockCalibDT = stamp;
    if (d[0] & MetroBits) c.State.Metro.MetroCalibDT = stamp;
    return {};
}

SimReply ClockCalibrateOn(SimContext& c, Data) {
    c.State.ClockCalibration = true;
    return {};
}

// Registers, month archive, half-hour values and event log start afresh.
SimReply ClearData(SimContext& c, Data) {
    c.State.Registers.fill(0);
    c.State.Months.clear();
    c.State.Events.clear();
    c.State.SlicesSince = ConvertDateTime(MeterNow(c.State));
    return {};
}

SimReply HighConstOn(SimContext& c, Data) {
    c.State.HighConstMode = true;
    return {};
}

SimReply HighConstOff(SimContext& c, Data) {
    c.State.HighConstMode = false;
    return {};
}

// Year minus 2000, month, day, serial number. The meter answers to the new number from now on.
SimReply SerialAndDate(SimContext& c, Data d) {
    if (!IsValidDate(2000 + d[0], d[1], d[2])) return Refuse(ErrDataValue);
    c.State.ProductYear = d[0];
    c.State.ProductMonth = d[1];
    c.State.ProductDay = d[2];
    c.State.SerialNumber = static_cast<std::uint32_t>(Le(d, 3, 4));
    return {};
}

constexpr SimCommand Table[] = {
    {0x12, 2, MetroConsts}, {0x18, 2, ClockCalibrateOn}, {0x19, 2, ClearData},
    {0x2A, 2, HighConstOn},         {0x2B, 2, HighConstOff},     {0x2C, 2, SerialAndDate},
};

}  // namespace

std::span<const SimCommand> FactoryCommands() { return Table; }

}  // namespace lumenor::sim
