// The simulated meter's start state and its clock.
#include "SimState.h"

#include <algorithm>
#include <cmath>

#include "meter/Encodings.h"
#include "meter/Password.h"

namespace lumenor::sim {
namespace {

constexpr int ArchiveMonths = 15;
constexpr int EventsPerType = 3;

std::uint32_t Packed(TDateTime t) { return ConvertDateTime(t); }

// Day-time tariff 1 from 07:00 to 23:00, night tariff 2; Sundays night tariff all day.
PackedMonth TwoZoneMonth() {
    std::array<std::uint8_t, 48> day{}, night{};
    for (int k = 0; k < 48; ++k) {
        // Slots 14 to 45 are the half hours that start from 07:00 to 22:30.
        day[k] = k >= 14 && k < 46 ? 1 : 2;
        night[k] = 2;
    }
    PackedMonth month{};
    // 48 slots of 3 bits fill 18 bytes, hence the offsets 0, 18 and 36 below for working day,
    // Saturday and Sunday. Saturday gets the working-day schedule.
    const PackedDay work = PackTariffSlots(day), sun = PackTariffSlots(night);
    std::copy(work.begin(), work.end(), month.begin());
    std::copy(work.begin(), work.end(), month.begin() + 18);
    std::copy(sun.begin(), sun.end(), month.begin() + 36);
    return month;
}

// The last Sunday of a month at the given hour, as a summer/winter word.
std::uint16_t LastSunday(int year, int month, int hour) {
    // Walks back from the month's last day, at most six steps: 31 March 2014 is a Monday, so one
    // step gives the 30th.
    int day = DaysInMonth(year, month);
    while (DayOfWeekMonday0(EncodeDate(year, month, day)) != 6) --day;
    return EncodeSummerWinter({hour, day, month, false});
}

void AddHistory(SimState& s, TDateTime now) {
    DateTimeParts p;
    DecodeDateTime(now, p);
    for (int k = ArchiveMonths; k >= 1; --k) {  // oldest first
        // Counting in months carries the step over a year's end: February 2014 with k = 2 gives
        // 24167, which is year 2013 and month 12.
        const int index = p.year * 12 + p.month - 1 - k;
        SimMonth m{index / 12 - 2000, index % 12 + 1, {}};
        // Each month back takes off a fortieth of today's register, so values grow towards the
        // present and 15 months cannot reach below zero: 1060915 becomes 663085 at k = 15.
        for (int i = 0; i < 8; ++i) m.Cntr[i] = s.Registers[i] - s.Registers[i] / 40 * static_cast<std::uint32_t>(k);
        s.Months.push_back(m);
    }
    for (int type = 1; type <= 14; ++type)
        for (int j = EventsPerType; j >= 1; --j) {
            // Types lie a day apart and repeats of a type 40 days apart. The newest event, type 1
            // with j = 1, is 40.63 days old.
            const TDateTime when = now - type - 40.0 * j + 0.37;
            SimEvent e{static_cast<std::uint8_t>(type), Packed(when), {}};
            if (type == 5)  // the clock before it was set
                for (int b = 0; b < 4; ++b) e.Data[b] = static_cast<std::uint8_t>(Packed(when - 0.01) >> (8 * b));
            if (type == 10) e.Data[0] = 0x01;
            if (type == 11) e.Data[0] = 0x02;
            if (type == 14) e.Data[0] = 0x08;
            s.Events.push_back(e);
        }
}

}  // namespace

SimState DefaultState() {
    SimState s;
    s.Password1 = s.Password2 = DefaultMeterPassword();
    PasswordFromText("11111111", s.GroupPassword1);
    PasswordFromText("22222222", s.GroupPassword2);
    s.Registers = {1060915, 612077, 325000, 298012, 0, 0, 0, 0};
    // Must follow the registers, since the month-end values are worked out from them.
    AddHistory(s, MeterNow(s));
    s.Metro.c_PHASECORR1 = 0x0100;
    s.Metro.c_GAINCORR1 = 0x4000;
    s.Metro.c_POFFSET1 = 0x00027A3C;
    s.Metro.c_STARTCURR = 0x00001234;
    s.Metro.c_CORRCOMP = 0x0102;
    s.Metro.kv1_10_2power32 = 0x12345678;
    s.Metro.ClockCalibDT = {0, 0, 12, 14, 2, 28};
    s.Metro.MetroCalibDT = {0, 30, 12, 14, 2, 28};
    for (int year = 13; year <= 30; ++year)
        s.SummerWinter[year] = {LastSunday(2000 + year, 3, 2), LastSunday(2000 + year, 10, 3)};
    // All slots are emptied first; the holidays below then take the first three, with the night
    // tariff all day.
    s.CelebDates.fill(0xFFFF);
    for (auto& day : s.CelebTarifs) day.fill(0xFF);
    const std::uint16_t holidays[] = {EncodeHolidayDate(1, 1), EncodeHolidayDate(7, 1), EncodeHolidayDate(8, 3)};
    for (std::size_t i = 0; i < std::size(holidays); ++i) {
        s.CelebDates[i] = holidays[i];
        std::array<std::uint8_t, 48> night;
        night.fill(2);
        s.CelebTarifs[i] = PackTariffSlots(night);
    }
    s.WorkTarifs.fill(TwoZoneMonth());
    s.ReserveCelebDates.fill(0xFF);
    for (auto& day : s.ReserveCelebTarifs) day.fill(0xFF);
    for (auto& month : s.ReserveWorkTarifs) month.fill(0xFF);
    return s;
}

void FillFullArchive(SimState& s, TDateTime now) {
    DateTimeParts p;
    DecodeDateTime(now, p);
    // The whole month archive is replaced, whereas only events of the one type are dropped below;
    // other events stay.
    s.Months.clear();
    for (int k = FullArchiveMonths; k >= 1; --k) {  // oldest first
        const int index = p.year * 12 + p.month - 1 - k;
        SimMonth m{index / 12 - 2000, index % 12 + 1, {}};
        // Only the first four registers get history; the rest stay zero. A sixtieth per month over
        // 50 months leaves at least a sixth of the register.
        for (int i = 0; i < 4; ++i) m.Cntr[i] = s.Registers[i] - s.Registers[i] / 60 * static_cast<std::uint32_t>(k);
        s.Months.push_back(m);
    }
    std::erase_if(s.Events, [](const SimEvent& e) { return e.Type == FullArchiveEventType; });
    // Whole seconds, oldest first, the newest an hour ago.
    const double step = 364.0 / FullArchiveEvents;
    // Steps of 0.728 days put the oldest event about 363.6 days back, within the past year, and j
    // = 1 seven hours before now.
    for (int j = FullArchiveEvents; j >= 1; --j) {
        const TDateTime when = now - 1.0 / 24 - step * (j - 1) - 0.25;
        // The data byte keeps only the low eight bits of j, so 500 is stored as 244 and numbers
        // repeat.
        s.Events.push_back({FullArchiveEventType, Packed(when), {static_cast<std::uint8_t>(j), 0, 0, 0}});
    }
}

namespace {
TDateTime ComputerNow(const SimState& state) { return state.ClockHeldAt.value_or(Now()); }
}  // namespace

TDateTime MeterNow(const SimState& state) {
    // The offset is applied to a held time as well, so a stopped clock can still be moved.
    return ComputerNow(state) + static_cast<double>(state.ClockOffsetMs) / MSecsPerDay;
}

void SetMeterClock(SimState& state, TDateTime value) {
    // Only the offset changes, rounded to whole milliseconds; a held moment stays as it is.
    state.ClockOffsetMs = std::llround((value - ComputerNow(state)) * MSecsPerDay);
}

void HoldMeterClock(SimState& state) {
    // A second call keeps the first held moment. The offset is untouched, so the meter's clock
    // does not jump when it stops.
    if (!state.ClockHeldAt) state.ClockHeldAt = Now();
}

}  // namespace lumenor::sim
