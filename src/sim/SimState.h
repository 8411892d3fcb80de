#pragma once
// Everything the simulated meter keeps: what it answers from and what every write changes. The
// whole state can be saved to and loaded from a settings-style file (section [Meter]).
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "meter/Records.h"

namespace lumenor::sim {

using PackedDay = std::array<std::uint8_t, 18>;    // 48 half-hour tariffs, 3 bits each
using PackedMonth = std::array<std::uint8_t, 54>;  // working day, Saturday, Sunday

// Month-end registers of one month, in hundredths of a kWh.
struct SimMonth {
    int Year = 0;  // minus 2000
    int Month = 0;
    std::array<std::uint32_t, 8> Cntr{};
};

// One event-log record: type, packed time stamp, four type-specific bytes.
struct SimEvent {
    std::uint8_t Type = 0;
    std::uint32_t Time = 0;
    std::array<std::uint8_t, 4> Data{};
};

struct SimSummerWinter {
    std::uint16_t Summer = 0, Winter = 0;
};

struct SimState {
    // Identification and access
    std::uint32_t SerialNumber = 3141592;
    std::uint32_t SystemNumber = 25425792;
    std::uint16_t GroupAddress = 258;
    Password8 Password1{};  // personal password of access level 1
    Password8 Password2{};  // personal password of access level 2
    Password8 GroupPassword1{};
    Password8 GroupPassword2{};
    std::uint16_t VerHard = 0x0102;
    std::uint32_t NameSoft = 0x4C554D31;
    std::uint16_t VerSoft = 0x0210;
    std::uint32_t FirmwareCrc = 0xC0FFEE42;
    int ProductYear = 14, ProductMonth = 2, ProductDay = 28;  // year minus 2000

    // Consumer limits
    std::uint16_t LimPwr = 5000, LimEng = 300, TimeOff = 120;
    std::uint8_t FineTarif = 4;

    // State word: covers, modes, relay, speed. Its current-tariff bits are worked out from the
    // schedule and the clock when it is read.
    std::uint32_t StateBits = 0;
    std::uint16_t LoadPwr = 1234, Voltage = 2305, RemPwrLimit = 300, RemRelay = 0, RemTimeOff = 0;

    std::int64_t ClockOffsetMs = 0;  // the meter's clock minus the computer's
    // While set, the computer's time counts as standing still at this moment, and so does the
    // meter's clock (runs whose outputs are compared, taken seconds apart).
    std::optional<TDateTime> ClockHeldAt;

    std::array<std::uint32_t, 8> Registers{};  // hundredths of a kWh, answered in BCD
    std::vector<SimMonth> Months;              // month-end archive, oldest first
    std::uint32_t SlicesSince = 0;             // packed date-time; earlier half hours hold no value
    int SlicesPerAnswer = 0;                   // at most this many slices per answer; 0 = as many as asked
    std::vector<SimEvent> Events;

    TCounterMetroConsts Metro;
    std::map<int, SimSummerWinter> SummerWinter;  // by year minus 2000
    bool ClockCalibration = false;
    bool HighConstMode = false;

    std::array<std::uint16_t, 20> CelebDates{};  // holiday date words; 0xFFFF = empty slot
    std::array<PackedDay, 20> CelebTarifs{};
    std::array<PackedMonth, 12> WorkTarifs{};
    std::array<std::uint8_t, 20> ReserveCelebDates{};
    std::array<PackedDay, 20> ReserveCelebTarifs{};
    std::array<PackedMonth, 12> ReserveWorkTarifs{};
};

// A meter as it might leave the works, with some history: registers, a year and more of month-end
// values, events of every type, a summer/winter table and a two-zone schedule.
SimState DefaultState();

// As much history as the meter can hold: the 50 months before the current one and 500 events of
// type 7 (a session over the line) spread over the past year. The slices of the last 64 days are
// always there.
inline constexpr int FullArchiveMonths = 50;
inline constexpr int FullArchiveEvents = 500;
inline constexpr std::uint8_t FullArchiveEventType = 7;
void FillFullArchive(SimState& state, TDateTime now);

// Unknown keys are ignored, missing ones keep the values the state already has. FullArchive=1
// fills the archive first (as FillFullArchive); Month and Event rows of the file still replace it.
bool LoadState(const std::string& fileName, SimState& state, std::string& error);
bool SaveState(const std::string& fileName, const SimState& state);

// The meter's clock runs at the computer's pace from wherever it was last set, unless held.
TDateTime MeterNow(const SimState& state);
void SetMeterClock(SimState& state, TDateTime value);
// Stops the meter's clock where it stands now; setting it afterwards moves it, and it stays there.
void HoldMeterClock(SimState& state);

}  // namespace lumenor::sim
