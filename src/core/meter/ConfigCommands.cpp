// Commands that change the meter's setup: modes, system number, personal passwords, clock, relay,
// summer/winter table and consumer limits. None of them reads anything from the answer.
#include <algorithm>

#include "meter/Meter.h"
#include "meter/WireBytes.h"

namespace lumenor {
namespace {

// Longest span of years one write may cover, counting both ends.
constexpr int MaxSummerWinterYears = 10;

// 1-based index of the last entry of the year; 1 when the table lacks it.
int LastIndexOfYear(const TCounterSummerWinterDates& table, int year) {
    // Counting starts at 1 because the caller loops over 1-based entry numbers and subtracts 1 to
    // index Items.
    int index = 1;
    // The scan goes on after a match, so the later of two entries for one year wins: years 20, 21,
    // 21, 22 give 3 for year 21.
    for (int i = 0; i < table.Count; ++i)
        if (table.Items[i].Year == year) index = i + 1;
    return index;
}

}  // namespace

// The data field varies in length: the selector byte, then one byte per setting picked. Status 5
// (bits 0 and 2) sends 5, single_tarif, uart_speed and leaves relay_mode out. Higher bits still
// travel in status but add no data.
ExchangeResult Meter::WriteCounterSetupVars(const MeterTarget& target, Byte status, Byte single_tarif, Byte relay_mode,
                                            Byte uart_speed) {
    // Selector bits 0..2 pick these settings, sent in this order.
    const Byte values[] = {single_tarif, relay_mode, uart_speed};
    RequestData data;
    data.Put(status, 1);
    for (int bit = 0; bit < 3; ++bit)
        if (status >> bit & 1) data.Put(values[bit], 1);
    Answer a;
    return Command(Cmd::WriteCounterSetupVars, data.Bytes(), target, a);
}

ExchangeResult Meter::WriteCounterSetupSysNumber(const MeterTarget& target, Cardinal SystemNumber) {
    std::uint8_t data[4];
    PutWord(data, SystemNumber, 4);
    Answer a;
    return Command(Cmd::WriteCounterSetupSysNumber, data, target, a);
}

ExchangeResult Meter::WriteCounterSetupPersonalPassword1(const MeterTarget& target, const Password8& Password) {
    Answer a;
    return Command(Cmd::WriteCounterSetupPersonalPassword1, Password, target, a);
}

ExchangeResult Meter::WriteCounterSetupPersonalPassword2(const MeterTarget& target, const Password8& Password) {
    Answer a;
    return Command(Cmd::WriteCounterSetupPersonalPassword2, Password, target, a);
}

// Year stands before month and day on the wire. The fields go out as given, with no range check
// here.
ExchangeResult Meter::WriteCounterSetupDateTime(const MeterTarget& target, const TCounterDateTime& CDT) {
    const std::uint8_t data[] = {CDT.Sec, CDT.Min, CDT.Hour, CDT.Year, CDT.Month, CDT.Day, CDT.DOW};
    Answer a;
    return Command(Cmd::WriteCounterSetupDateTime, data, target, a);
}

ExchangeResult Meter::WriteCounterRelayHandle(const MeterTarget& target, Byte relay) {
    const std::uint8_t data[] = {relay};
    Answer a;
    return Command(Cmd::WriteCounterRelayHandle, data, target, a);
}

// After the two year bytes come four bytes per entry, a summer word and a winter word, so three
// entries make 14 bytes.
ExchangeResult Meter::WriteCounterSummerWinterDates(const MeterTarget& target, Byte Year1, Byte Year2,
                                                    const TCounterSummerWinterDates& SWDates) {
    // Byte operands are promoted to int, so a reversed range gives a small or negative span and is
    // left alone. Years 20 to 35 span 16 and become 20 to 29; the shortened Year2 is also the one
    // sent.
    if (Year2 - Year1 + 1 > MaxSummerWinterYears) Year2 = static_cast<Byte>(Year1 + MaxSummerWinterYears - 1);
    const int first = LastIndexOfYear(SWDates, Year1);
    // With an empty table, last becomes 0 while first is 1, so the loop does not run and the data
    // holds just the years.
    const int last = std::min(LastIndexOfYear(SWDates, Year2), SWDates.Count);  // only entries the table holds
    RequestData data;
    data.Put(Year1, 1).Put(Year2, 1);
    for (int i = first; i <= last; ++i) data.Put(SWDates.Items[i - 1].Summer, 2).Put(SWDates.Items[i - 1].Winter, 2);
    Answer a;
    return Command(Cmd::WriteCounterSummerWinterDates, data.Bytes(), target, a);
}

// There is no selector here: all four values travel in one seven-byte block, so a caller changing
// one must supply the other three as well. ReadCounterVars returns them in the same order.
ExchangeResult Meter::WriteCounterVars(const MeterTarget& target, Word LimPwr, Word LimEng, Word TimeOff,
                                       Byte FineTarif) {
    RequestData data;
    data.Put(LimPwr, 2).Put(LimEng, 2).Put(TimeOff, 2).Put(FineTarif, 1);
    Answer a;
    return Command(Cmd::WriteCounterVars, data.Bytes(), target, a);
}

}  // namespace lumenor
