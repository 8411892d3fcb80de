// The tariff tables: holiday dates, holiday tariffs and month tariffs, primary and reserve. A day's
// 48 half-hour tariffs travel packed into 18 bytes.
#include "link/CommandLayouts.h"
#include "meter/Encodings.h"
#include "meter/Meter.h"
#include "meter/WireBytes.h"

namespace lumenor {
namespace {

constexpr Byte ReserveFillMonth = 0xFF;  // the reserve record that is sent as all 0xFF

std::array<Byte, 48> Unpacked(const Answer& a, const FieldSpec& zones) {
    std::array<std::uint8_t, 18> packed;
    for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = a.Byte(zones.Offset + i);
    return UnpackTariffSlots(packed);
}

// One month byte plus three days of 18 bytes make 55, in the order work day, Saturday, Sunday that
// ReadCounterWorkTarif also expects.
RequestData MonthRequest(const TCounterWorkTarif& w) {
    RequestData data;
    data.Put(w.Month, 1).Put(PackTariffSlots(w.Work)).Put(PackTariffSlots(w.Sat)).Put(PackTariffSlots(w.Sun));
    return data;
}

}  // namespace

ExchangeResult Meter::ReadCounterCelebDates(const MeterTarget& target, TCounterCelebDates& CDates) {
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterCelebDates, {}, target, a);
    if (!r) return r;
    const FieldSpec& dates = layouts::HolidayDates[0];
    const std::size_t size = dates.Items[0].Size;
    for (std::size_t i = 0; i < CDates.Items.size(); ++i) CDates.Items[i] = a.Word(dates.Offset + size * i);
    return r;
}

ExchangeResult Meter::ReadCounterCelebTarif(const MeterTarget& target, Byte DayNum, TCounterCelebTarif& CTarif) {
    CTarif.DayNum = 0;
    const std::uint8_t data[] = {DayNum};
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterCelebTarif, data, target, a);
    if (!r) return r;
    CTarif.DayNum = a.Field<Byte>(layouts::HolidayNumber[0]);
    CTarif.Celeb = Unpacked(a, layouts::HolidayZones);
    return r;
}

ExchangeResult Meter::ReadCounterWorkTarif(const MeterTarget& target, Byte Month, TCounterWorkTarif& WTarif) {
    WTarif.Month = 0;
    const std::uint8_t data[] = {Month};
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterWorkTarif, data, target, a);
    if (!r) return r;
    WTarif.Month = a.Field<Byte>(layouts::Month[0]);
    WTarif.Work = Unpacked(a, layouts::week::Workdays);
    WTarif.Sat = Unpacked(a, layouts::week::Saturday);
    WTarif.Sun = Unpacked(a, layouts::week::Sunday);
    return r;
}

ExchangeResult Meter::WriteCounterCelebTarif(const MeterTarget& target, Word ADate, const TCounterCelebTarif& CTarif) {
    RequestData data;
    data.Put(CTarif.DayNum, 1).Put(ADate, 2).Put(PackTariffSlots(CTarif.Celeb));
    Answer a;
    return Command(Cmd::WriteCounterCelebTarif, data.Bytes(), target, a);
}

ExchangeResult Meter::WriteCounterDeleteCeleb(const MeterTarget& target, Byte Day) {
    const std::uint8_t data[] = {Day};
    Answer a;
    return Command(Cmd::WriteCounterDeleteCeleb, data, target, a);
}

ExchangeResult Meter::WriteCounterClearAllCelebs(const MeterTarget& target) {
    Answer a;
    return Command(Cmd::WriteCounterClearAllCelebs, {}, target, a);
}

ExchangeResult Meter::WriteCounterWorkTarif(const MeterTarget& target, const TCounterWorkTarif& WTarif) {
    Answer a;
    // The temporary request lives until the full expression ends, so the span into it stays valid
    // while Command runs.
    return Command(Cmd::WriteCounterWorkTarif, MonthRequest(WTarif).Bytes(), target, a);
}

ExchangeResult Meter::WriteCounterReserveCelebTarif(const MeterTarget& target, Word ADate,
                                                    const TCounterCelebTarif& CTarif) {
    RequestData data;
    // Unlike the primary write, only the date's low byte is sent, so the request is 20 bytes
    // rather than 21.
    data.Put(CTarif.DayNum, 1).Put(ADate & 0xFF, 1).Put(PackTariffSlots(CTarif.Celeb));
    Answer a;
    return Command(Cmd::WriteCounterReserveCelebTarif, data.Bytes(), target, a);
}

ExchangeResult Meter::WriteCounterReserveWorkTarif(const MeterTarget& target, const TCounterWorkTarif& WTarif) {
    RequestData data;
    if (WTarif.Month == ReserveFillMonth) {
        // 55 bytes match the length of a normal month request (1 + 3 * 18); the record's tariff
        // arrays are not looked at here.
        std::array<std::uint8_t, 55> filled;
        filled.fill(0xFF);
        data.Put(filled);
    } else {
        data = MonthRequest(WTarif);
    }
    Answer a;
    return Command(Cmd::WriteCounterReserveWorkTarif, data.Bytes(), target, a);
}

}  // namespace lumenor
