// Calibration and production commands: metrological constants, clock calibration, erasing the
// stored data, the high-constant test mode, serial number and production date.
#include "meter/Meter.h"
#include "meter/WireBytes.h"

namespace lumenor {
namespace {

// The constants a selector bit picks, in selector bit order, with the bytes each takes on the wire.
struct MetroConstField {
    // Widening to 64 bits lets constants of different types share one table; the lambdas capture
    // nothing, so they convert to plain function pointers.
    std::uint64_t (*Get)(const TCounterMetroConsts&);
    int Size;
};
// The array index is the selector bit, so moving a row changes which constant a bit sends. The
// loop in WriteCounterMetroConsts counts on seven rows.
constexpr MetroConstField MetroConstFields[] = {
    {[](const TCounterMetroConsts& c) { return static_cast<std::uint64_t>(c.const_clock); }, 6},
    {[](const TCounterMetroConsts& c) -> std::uint64_t { return c.c_PHASECORR1; }, 2},
    {[](const TCounterMetroConsts& c) -> std::uint64_t { return c.c_GAINCORR1; }, 2},
    {[](const TCounterMetroConsts& c) -> std::uint64_t { return c.c_POFFSET1; }, 4},
    {[](const TCounterMetroConsts& c) -> std::uint64_t { return c.c_STARTCURR; }, 2},  // low half only
    {[](const TCounterMetroConsts& c) -> std::uint64_t { return c.c_CORRCOMP; }, 2},
    {[](const TCounterMetroConsts& c) -> std::uint64_t { return c.kv1_10_2power32; }, 4},
};

}  // namespace

// Status 9 (bits 0 and 3) sends the selector, six bytes of const_clock and four of c_POFFSET1, 11
// bytes in all. Bit 7 travels in the selector but picks nothing.
ExchangeResult Meter::WriteCounterMetroConsts(const MeterTarget& target, Byte status, const TCounterMetroConsts& CMC) {
    RequestData data;
    data.Put(status, 1);
    for (int bit = 0; bit < 7; ++bit)
        if (status >> bit & 1) data.Put(MetroConstFields[bit].Get(CMC), MetroConstFields[bit].Size);
    Answer a;
    return Command(Cmd::WriteCounterMetroConsts, data.Bytes(), target, a);
}

ExchangeResult Meter::WriteCounterClockCalibrateOn(const MeterTarget& target) {
    Answer a;
    return Command(Cmd::WriteCounterClockCalibrateOn, {}, target, a);
}

// Sends at once and asks for no confirmation, so that is up to the caller. The wait for the answer
// follows the command table.
ExchangeResult Meter::WriteCounterClearData(const MeterTarget& target) {
    Answer a;
    return Command(Cmd::WriteCounterClearData, {}, target, a);
}

// The mode is not remembered in this object; the caller must pair this with
// HighConstModeOffCounter.
ExchangeResult Meter::HighConstModeOnCounter(const MeterTarget& target) {
    Answer a;
    return Command(Cmd::HighConstModeOnCounter, {}, target, a);
}

ExchangeResult Meter::HighConstModeOffCounter(const MeterTarget& target) {
    Answer a;
    return Command(Cmd::HighConstModeOffCounter, {}, target, a);
}

ExchangeResult Meter::WriteCounterSetupSerNumManDate(const MeterTarget& target, Cardinal SerNum, TDateTime ManDT) {
    DateTimeParts p;
    // An invalid date falls back to default parts and the command is still sent.
    if (!DecodeDateTime(ManDT, p)) p = {};
    const int year = p.year > 2000 ? p.year - 2000 : p.year;
    RequestData data;
    // Seven bytes: year (2024 goes as 24), month, day, then the serial number.
    data.Put(static_cast<Byte>(year), 1).Put(p.month, 1).Put(p.day, 1).Put(SerNum, 4);
    Answer a;
    return Command(Cmd::WriteCounterSetupSerNumManDate, data.Bytes(), target, a);
}

}  // namespace lumenor
