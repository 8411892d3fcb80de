// Commands that read measurements and status: registers, month and half-hour archives, event log,
// clock, state, limits, metrological constants and the summer/winter table.
#include <algorithm>
#include <bit>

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
    // Cleared first so that a failed exchange does not leave old masks behind. Cntr and Sum are
    // not cleared and keep their old values then.
    ResData.Status1 = 0;
    ResData.Status2 = 0;
    const std::uint8_t data[] = {Status1, Status2};
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterReadings, data, target, a);
    if (!r) return r;
    ResData.Status1 = a.Byte(0);
    ResData.Status2 = a.Byte(1);
    // The registers follow the requested mask, not the answered one.
    std::size_t pos = 2;
    // With Status1 = 3, Cntr[0] is read at 2, Cntr[1] at 6 and Sum at 10. Tariffs that were not
    // asked for keep what the caller had in Cntr.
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
    // Count is zeroed before the exchange, so each early return below leaves an empty list.
    ResData.Count = 0;
    const std::uint8_t data[] = {Status1, Status2, Month1, Year1, Month2, Year2};
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterReadingsPrevMonths, data, target, a);
    if (!r) return r;
    const std::size_t n = a.DataLength;
    // Too short to hold both masks: a success with no entries.
    if (n <= 1) return r;
    // From here on the answered masks decide the layout, unlike in ReadCounterReadings, which goes
    // by the requested one.
    ResData.Status1 = a.Byte(0);
    ResData.Status2 = a.Byte(1);
    // Four tariffs and the sum make 2 + 4 * 5 = 22 bytes. The two date bytes keep the size above
    // zero even with empty masks, so the division below is defined.
    const std::size_t entrySize = 2 + 4 * static_cast<std::size_t>(RegistersPerEntry(ResData.Status1, ResData.Status2));
    // A trailing piece shorter than a full entry is dropped: 50 bytes hold two entries of 22 and
    // four bytes over.
    const std::size_t entries = (n - 2) / entrySize;
    // Entries beyond the record's capacity are ignored.
    for (std::size_t e = 0; e < entries && ResData.Count < TCounterReadingsMonths::Capacity; ++e)
        ResData.Items[ResData.Count++] = MonthEntry(a, 2 + e * entrySize, ResData.Status1, ResData.Status2);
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
    // The header and size are reset before the exchange; the bytes in Data are not, so DataSize
    // alone tells how many are valid.
    ELog.Status = 0;
    ELog.Event = 0;
    ELog.RecSize = 0;
    ELog.DataSize = 0;
    RequestData data;
    // Nine bytes: the event, then both ends of the period as packed codes.
    data.Put(Event, 1).Put(ConvertDateTime(DT1), 4).Put(ConvertDateTime(DT2), 4);
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterEventLog, data.Bytes(), target, a);
    if (!r) return r;
    const std::size_t n = a.DataLength;
    // The header takes three bytes. This test also keeps n - 3 below from wrapping round, as it is
    // unsigned. An answer of exactly three bytes fills the header and leaves DataSize 0.
    if (n <= 2) return r;
    ELog.Status = a.Byte(0);
    ELog.Event = a.Byte(1);
    ELog.RecSize = a.Byte(2);
    // Bytes past the capacity are cut off, which may split the last record.
    const std::size_t size = std::min<std::size_t>(n - 3, TCounterEventLog::Capacity);
    for (std::size_t i = 0; i < size; ++i) ELog.Data[i] = a.Byte(3 + i);
    ELog.DataSize = static_cast<int>(size);
    return r;
}

ExchangeResult Meter::ReadCounterDateTime(const MeterTarget& target, TCounterDateTime& CDT) {
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterDateTime, {}, target, a);
    if (!r) return r;
    // Filled by position, so the member order of TCounterDateTime is part of the wire format:
    // moving a member would put bytes in the wrong field.
    CDT = {a.Byte(0), a.Byte(1), a.Byte(2), a.Byte(3), a.Byte(4), a.Byte(5), a.Byte(6)};
    return r;
}

ExchangeResult Meter::ReadCounterState(const MeterTarget& target, Cardinal& StateBits, Word& LoadPwr, Word& Voltage,
                                       Word& RemPwrLimit, Word& RemRelay, Word& RemTimeOff) {
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterState, {}, target, a);
    if (!r) return r;
    // Five words, then the state word at offset 10, 14 bytes in all.
    LoadPwr = a.Word(0);
    Voltage = a.Word(2);
    RemPwrLimit = a.Word(4);
    RemRelay = a.Word(6);
    RemTimeOff = a.Word(8);
    StateBits = a.Dword(10);
    return r;
}

ExchangeResult Meter::ReadCounterMetroConsts(const MeterTarget& target, TCounterMetroConsts& CMC) {
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterMetroConsts, {}, target, a);
    if (!r) return r;
    // This constant is six bytes wide on the wire, which is why the next one starts at 6.
    CMC.const_clock = static_cast<std::int64_t>(a.Value(0, 6));
    CMC.c_PHASECORR1 = a.Word(6);
    CMC.c_GAINCORR1 = a.Word(8);
    CMC.c_POFFSET1 = a.Dword(10);
    CMC.c_STARTCURR = a.Dword(14);
    CMC.c_CORRCOMP = a.Word(18);
    CMC.kv1_10_2power32 = a.Dword(20);
    // Two six-byte stamps lie one after the other, at 24 to 29 and 30 to 35; one loop copies both.
    for (std::size_t i = 0; i < 6; ++i) {
        CMC.ClockCalibDT[i] = a.Byte(24 + i);
        CMC.MetroCalibDT[i] = a.Byte(30 + i);
    }
    return r;
}

ExchangeResult Meter::ReadCounterVars(const MeterTarget& target, Word& LimPwr, Word& LimEng, Word& TimeOff,
                                      Byte& FineTarif) {
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterVars, {}, target, a);
    if (!r) return r;
    // These offsets match the order in which WriteCounterVars packs the values.
    LimPwr = a.Word(0);
    LimEng = a.Word(2);
    TimeOff = a.Word(4);
    FineTarif = a.Byte(6);
    return r;
}

ExchangeResult Meter::ReadCounterSummerWinterDates(const MeterTarget& target, Byte& Year1, Byte& Year2,
                                                   TCounterSummerWinterDates& SWDates) {
    // Emptied first, so a failed exchange leaves no entries from an earlier read.
    SWDates.Count = 0;
    const std::uint8_t data[] = {Year1, Year2};
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterSummerWinterDates, data, target, a);
    if (!r) return r;
    // The meter may answer another range than the one asked for, and the loop below has to follow
    // the answered one.
    Year1 = a.Byte(0);
    Year2 = a.Byte(1);
    std::size_t pos = 2;
    // An int counter lets the loop end when Year2 is 255, where a byte would wrap to 0. Years 20
    // to 22 give three entries, with words at 2 and 4, 6 and 8, 10 and 12. A reversed range gives
    // none. Year is stored without the 2000, the form WriteCounterSummerWinterDates compares
    // against.
    for (int y = Year1; y <= Year2 && SWDates.Count < TCounterSummerWinterDates::Capacity; ++y, pos += 4)
        SWDates.Items[SWDates.Count++] = {y, a.Word(pos), a.Word(pos + 2)};
    return r;
}

}  // namespace lumenor
