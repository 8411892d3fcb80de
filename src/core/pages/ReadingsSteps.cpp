/*
 * Each step reads into a local record through the session's commands and copies it to the shared
 * variables record only after the exchange succeeds, so a failed read leaves the previous values
 * and flags alone.
 */
#include "pages/ReadingsSteps.h"

#include "app/Session.h"
#include "meter/Encodings.h"
#include "pages/ReadingsPage.h"

namespace lumenor {

bool ReadClockStep(OperationContext& c, TVariablesData& d) {
    TCounterDateTime t;
    if (!c.Step("Считать показания часов/календаря...", [&] { return c.S.Commands.ReadCounterDateTime(c.Target, t); }))
        return false;
    // Returns true although nothing is stored: the exchange worked, so the caller's sequence goes
    // on.
    if (!PlausibleClock(t)) return true;
    d.Valid1 = true;
    d.i_second = t.Sec, d.i_minute = t.Min, d.i_hour = t.Hour, d.i_year = t.Year;
    d.i_month = t.Month, d.i_day = t.Day, d.i_day_of_week = t.DOW;
    return true;
}

bool ReadRegistersStep(OperationContext& c, TVariablesData& d) {
    TCounterReadings r;
    constexpr Byte AllTariffs = 0xFF, WithSum = 0x01;
    if (!c.Step("Считать показания счетчиков электроэнергии...",
                [&] { return c.S.Commands.ReadCounterReadings(c.Target, AllTariffs, WithSum, r); }))
        return false;
    d.Valid2 = true;
    d.cntr_status1 = AllTariffs;
    d.cntr_status2 = WithSum;
    // The registers arrive as BCD and are converted here, so readers of cntr and cntr_sum get
    // plain numbers.
    for (std::size_t i = 0; i < 8; ++i) d.cntr[i] = GetBCDValueDW(r.Cntr[i]);
    d.cntr_sum = GetBCDValueDW(r.Sum);
    return true;
}

}  // namespace lumenor
