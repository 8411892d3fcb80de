// Commands that read measurements and status: registers, month and half-hour archives, event log,
// clock, state, limits, metrological constants and the summer/winter table.
#include <algorithm>
#include <bit>

#include "link/CommandLayouts.h"
#include "meter/Encodings.h"
#include "meter/Meter.h"
#include "meter/WireBytes.h"

namespace lumenor {
namespace {

// Registers present in a month entry: one per set tariff bit, plus the sum when its bit is set.
int RegistersPerEntry(Byte tariffMask, Byte sumMask) { return std::popcount(tariffMask) + (sumMask & 1); }

// Unpacks one entry starting at pos, which the caller has worked out from the entry size. With
// tariffMask 5 and the sum bit set, Cntr[0] is at pos + 2, Cntr[2] at pos + 6 and Sum at pos + 10.
TCounterReadings MonthEntry(const Answer& a, std::size_t pos, Byte tariffMask, Byte sumMask) {
    TCounterReadings entry;
    entry.Status1 = a.Byte(pos);      // month
    entry.Status2 = a.Byte(pos + 1);  // year minus 2000
    pos += 2;
    for (int i = 0; i < 8; ++i) {
        // An absent tariff takes no bytes, so pos must not move for it.
        if (!(tariffMask >> i & 1)) continue;
        entry.Cntr[i] = a.Dword(pos);
        pos += 4;
    }
    if (sumMask & 1) entry.Sum = a.Dword(pos);
    return entry;
}

// Year (minus 2000), month, day, hour and the minute rounded down to the half hour.
std::array<Byte, 5> HalfHourStart(TDateTime dt) {
    DateTimeParts p;
    // An invalid time falls back to default parts, and the request still goes out.
    if (!DecodeDateTime(dt, p)) p = {};
    const int year = p.year > 2000 ? p.year - 2000 : p.year;
    // The order here is the wire order, minute first: 17 May 2024 14:47 gives 30, 14, 24, 5, 17.
    return {static_cast<Byte>(p.minute < 30 ? 0 : 30), static_cast<Byte>(p.hour), static_cast<Byte>(year),
            static_cast<Byte>(p.month), static_cast<Byte>(p.day)};
}

}  // namespace

ExchangeResult Meter::ReadCounterReadings(const MeterTarget& target, Byte Status1, Byte Status2,
                                          TCounterReadings& ResData) {
    ResData.Status1 = 0;
    ResData.Status2 = 0;
    const std::uint8_t data[] = {Status1, Status2};
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterReadings, data, target, a);
    if (!r) return r;
    ResData.Status1 = a.Field<Byte>(layouts::TariffMask);
    ResData.Status2 = a.Field<Byte>(layouts::SumMask);
    // The registers follow the requested mask, not the answered one.
    std::size_t pos = layouts::Registers.Offset;
    for (int i = 0; i < 8; ++i) {
        if (!(Status1 >> i & 1)) continue;
        ResData.Cntr[i] = a.Dword(pos);
        pos += 4;
    }
    ResData.Sum = a.Dword(pos);
    return r;
}

ExchangeResult Meter::ReadCounterReadingsPrevMonths(const MeterTarget& target, Byte Status1, Byte Status2, Byte Month1,
                                                    Byte Year1, Byte& Month2, Byte& Year2,
                                                    TCounterReadingsMonths& ResData) {
    ResData.Status1 = 0;
    ResData.Status2 = 0;
    ResData.Count = 0;
    const std::uint8_t data[] = {Status1, Status2, Month1, Year1, Month2, Year2};
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterReadingsPrevMonths, data, target, a);
    if (!r) return r;
    const std::size_t n = a.DataLength;
    if (n <= 1) return r;
    ResData.Status1 = a.Field<Byte>(layouts::TariffMask);
    ResData.Status2 = a.Field<Byte>(layouts::SumMask);
    const std::size_t entrySize = 2 + 4 * static_cast<std::size_t>(RegistersPerEntry(ResData.Status1, ResData.Status2));
    const std::size_t first = layouts::MonthEntries.Offset;
    const std::size_t entries = (n - first) / entrySize;
    for (std::size_t e = 0; e < entries && ResData.Count < TCounterReadingsMonths::Capacity; ++e)
        ResData.Items[ResData.Count++] = MonthEntry(a, first + e * entrySize, ResData.Status1, ResData.Status2);
    return r;
}

ExchangeResult Meter::ReadCounterReadingsPrev30Mins(const MeterTarget& target, TDateTime DT, Byte Count,
                                                    TCounterReadings30Mins& ResData) {
    const std::array<Byte, 5> start = HalfHourStart(DT);
    ResData.Count = 0;
    RequestData data;
    // Five bytes of start time, then the number of half hours.
    data.Put(start).Put(Count, 1);
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterReadingsPrev30Mins, data.Bytes(), target, a);
    if (!r) return r;
    const std::size_t n = a.DataLength;
    // Five header bytes and one two-byte value are the least that is useful. A shorter answer
    // returns success with Count 0 and the date fields untouched.
    if (n < 7) return r;
    ResData.Min = a.Byte(0);
    ResData.Hour = a.Byte(1);
    ResData.Year = a.Byte(2);
    ResData.Month = a.Byte(3);
    ResData.Day = a.Byte(4);
    // Values beyond the record's capacity are dropped.
    const std::size_t values = std::min<std::size_t>((n - 5) / 2, TCounterReadings30Mins::Capacity);
    // An answer of 53 bytes holds (53 - 5) / 2 = 24 values, the last one at offset 51.
    for (std::size_t i = 0; i < values; ++i) ResData.Items[i] = a.Word(5 + 2 * i);
    ResData.Count = static_cast<int>(values);
    return r;
}

ExchangeResult Meter::ReadCounterEventLog(const MeterTarget& target, Byte Event, TDateTime DT1, TDateTime DT2,
                                          TCounterEventLog& ELog) {
    ELog.Status = 0;
    ELog.Event = 0;
    ELog.RecSize = 0;
    ELog.DataSize = 0;
    RequestData data;
    data.Put(Event, 1).Put(ConvertDateTime(DT1), 4).Put(ConvertDateTime(DT2), 4);
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterEventLog, data.Bytes(), target, a);
    if (!r) return r;
    const std::size_t n = a.DataLength;
    if (n <= 2) return r;
    ELog.Status = a.Field<Byte>(layouts::events::Status);
    ELog.Event = a.Field<Byte>(layouts::events::Event);
    ELog.RecSize = a.Field<Byte>(layouts::events::RecordSize);
    const std::size_t first = layouts::events::Records.Offset;
    const std::size_t size = std::min<std::size_t>(n - first, TCounterEventLog::Capacity);
    for (std::size_t i = 0; i < size; ++i) ELog.Data[i] = a.Byte(first + i);
    ELog.DataSize = static_cast<int>(size);
    return r;
}

ExchangeResult Meter::ReadCounterDateTime(const MeterTarget& target, TCounterDateTime& CDT) {
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterDateTime, {}, target, a);
    if (!r) return r;
    const std::size_t at = layouts::clock::DateTime.Offset;  // second, minute, hour, year - 2000, month, day
    CDT = {a.Byte(at),     a.Byte(at + 1), a.Byte(at + 2),           a.Byte(at + 3),
           a.Byte(at + 4), a.Byte(at + 5), a.Field<Byte>(layouts::clock::Weekday)};
    return r;
}

ExchangeResult Meter::ReadCounterState(const MeterTarget& target, Cardinal& StateBits, Word& LoadPwr, Word& Voltage,
                                       Word& RemPwrLimit, Word& RemRelay, Word& RemTimeOff) {
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterState, {}, target, a);
    if (!r) return r;
    LoadPwr = a.Field<Word>(layouts::state::LoadPower);
    Voltage = a.Field<Word>(layouts::state::Voltage);
    RemPwrLimit = a.Field<Word>(layouts::state::EnergyLeft);
    RemRelay = a.Field<Word>(layouts::state::RelayPause);
    RemTimeOff = a.Field<Word>(layouts::state::TimeOffLeft);
    StateBits = a.Field<Cardinal>(layouts::state::Bits);
    return r;
}

ExchangeResult Meter::ReadCounterMetroConsts(const MeterTarget& target, TCounterMetroConsts& CMC) {
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterMetroConsts, {}, target, a);
    if (!r) return r;
    CMC.const_clock = a.Field<std::int64_t>(layouts::metro::ConstClock);
    CMC.c_PHASECORR1 = a.Field<Word>(layouts::metro::PhaseCorr);
    CMC.c_GAINCORR1 = a.Field<Word>(layouts::metro::GainCorr);
    CMC.c_POFFSET1 = a.Field<Cardinal>(layouts::metro::PowerOffset);
    CMC.c_STARTCURR = a.Field<Cardinal>(layouts::metro::StartCurrent);
    CMC.c_CORRCOMP = a.Field<Word>(layouts::metro::CorrComp);
    CMC.kv1_10_2power32 = a.Field<Cardinal>(layouts::metro::Kv);
    for (std::size_t i = 0; i < 6; ++i) {
        CMC.ClockCalibDT[i] = a.Byte(layouts::metro::ClockCalibrated.Offset + i);
        CMC.MetroCalibDT[i] = a.Byte(layouts::metro::MetroCalibrated.Offset + i);
    }
    return r;
}

ExchangeResult Meter::ReadCounterVars(const MeterTarget& target, Word& LimPwr, Word& LimEng, Word& TimeOff,
                                      Byte& FineTarif) {
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterVars, {}, target, a);
    if (!r) return r;
    LimPwr = a.Field<Word>(layouts::limits::Power);
    LimEng = a.Field<Word>(layouts::limits::Energy);
    TimeOff = a.Field<Word>(layouts::limits::TimeOff);
    FineTarif = a.Field<Byte>(layouts::limits::FineTariff);
    return r;
}

ExchangeResult Meter::ReadCounterSummerWinterDates(const MeterTarget& target, Byte& Year1, Byte& Year2,
                                                   TCounterSummerWinterDates& SWDates) {
    SWDates.Count = 0;
    const std::uint8_t data[] = {Year1, Year2};
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterSummerWinterDates, data, target, a);
    if (!r) return r;
    Year1 = a.Field<Byte>(layouts::FirstYear);  // minus 2000, as it travels
    Year2 = a.Field<Byte>(layouts::LastYear);
    std::size_t pos = layouts::YearDateList.Offset;
    for (int y = Year1; y <= Year2 && SWDates.Count < TCounterSummerWinterDates::Capacity; ++y, pos += 4)
        SWDates.Items[SWDates.Count++] = {y, a.Word(pos), a.Word(pos + 2)};
    return r;
}

}  // namespace lumenor
