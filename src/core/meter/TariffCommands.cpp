// The tariff tables: holiday dates, holiday tariffs and month tariffs, primary and reserve. A day's
// 48 half-hour tariffs travel packed into 18 bytes.
#include "meter/Encodings.h"
#include "meter/Meter.h"
#include "meter/WireBytes.h"

namespace lumenor {
namespace {

constexpr Byte ReserveFillMonth = 0xFF;  // the reserve record that is sent as all 0xFF

std::array<Byte, 48> UnpackAt(const Answer& a, std::size_t pos) {
    std::array<std::uint8_t, 18> packed;
    for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = a.Byte(pos + i);
    return UnpackTariffSlots(packed);
}

RequestData MonthRequest(const TCounterWorkTarif& w) {
    RequestData data;
    data.Put(w.Month, 1).Put(PackTariffSlots(w.Work)).Put(PackTariffSlots(w.Sat)).Put(PackTariffSlots(w.Sun));
    return data;
}

}  // namespace

bool Meter::ReadCounterCelebDates(Cardinal serial, TCounterCelebDates& CDates) {
    Answer a;
    if (!Command(Cmd::ReadCounterCelebDates, {}, serial, "Считать тарифное расписание, даты праздничных дней", a))
        return false;
    for (std::size_t i = 0; i < CDates.Items.size(); ++i) CDates.Items[i] = a.Word(2 * i);
    return true;
}

bool Meter::ReadCounterCelebTarif(Cardinal serial, Byte DayNum, TCounterCelebTarif& CTarif) {
    CTarif.DayNum = 0;
    const std::uint8_t data[] = {DayNum};
    Answer a;
    if (!Command(Cmd::ReadCounterCelebTarif, data, serial, "Считать тарифное расписание, тарифы праздничных дней", a))
        return false;
    CTarif.DayNum = a.Byte(0);
    CTarif.Celeb = UnpackAt(a, 1);
    return true;
}

bool Meter::ReadCounterWorkTarif(Cardinal serial, Byte Month, TCounterWorkTarif& WTarif) {
    WTarif.Month = 0;
    const std::uint8_t data[] = {Month};
    Answer a;
    if (!Command(Cmd::ReadCounterWorkTarif, data, serial, "Считать тарифное расписание, тарифы будних дней", a))
        return false;
    WTarif.Month = a.Byte(0);
    WTarif.Work = UnpackAt(a, 1);
    WTarif.Sat = UnpackAt(a, 19);
    WTarif.Sun = UnpackAt(a, 37);
    return true;
}

bool Meter::WriteCounterCelebTarif(Cardinal serial, Word ADate, const TCounterCelebTarif& CTarif) {
    RequestData data;
    data.Put(CTarif.DayNum, 1).Put(ADate, 2).Put(PackTariffSlots(CTarif.Celeb));
    Answer a;
    return Command(Cmd::WriteCounterCelebTarif, data.Bytes(), serial, "Записать тарифное расписание, праздничный день", a);
}

bool Meter::WriteCounterDeleteCeleb(Cardinal serial, Byte Day) {
    const std::uint8_t data[] = {Day};
    Answer a;
    return Command(Cmd::WriteCounterDeleteCeleb, data, serial, "Удалить праздничный день", a);
}

bool Meter::WriteCounterClearAllCelebs(Cardinal serial) {
    Answer a;
    return Command(Cmd::WriteCounterClearAllCelebs, {}, serial, "Удалить все праздничные дни", a);
}

bool Meter::WriteCounterWorkTarif(Cardinal serial, const TCounterWorkTarif& WTarif) {
    Answer a;
    return Command(Cmd::WriteCounterWorkTarif, MonthRequest(WTarif).Bytes(), serial,
                   "Записать тарифное расписание, месячные тарифы", a);
}

bool Meter::WriteCounterReserveCelebTarif(Cardinal serial, Word ADate, const TCounterCelebTarif& CTarif) {
    RequestData data;
    data.Put(CTarif.DayNum, 1).Put(ADate & 0xFF, 1).Put(PackTariffSlots(CTarif.Celeb));
    Answer a;
    return Command(Cmd::WriteCounterReserveCelebTarif, data.Bytes(), serial,
                   "Записать резервное тарифное расписание, праздничный день", a);
}

bool Meter::WriteCounterReserveWorkTarif(Cardinal serial, const TCounterWorkTarif& WTarif) {
    RequestData data;
    if (WTarif.Month == ReserveFillMonth) {
        std::array<std::uint8_t, 55> filled;
        filled.fill(0xFF);
        data.Put(filled);
    } else {
        data = MonthRequest(WTarif);
    }
    Answer a;
    return Command(Cmd::WriteCounterReserveWorkTarif, data.Bytes(), serial,
                   "Записать резервное тарифное расписание, месячные тарифы", a);
}

}  // namespace lumenor
