// Group commands: applied by every meter of the addressed group whose level-1 group password
// opens the frame; never answered.
#include <algorithm>

#include "SimCommands.h"

namespace lumenor::sim {
namespace {

void Password1(SimState& s, Data d) { std::copy_n(d.begin(), 8, s.GroupPassword1.begin()); }

void Password2(SimState& s, Data d) { std::copy_n(d.begin(), 8, s.GroupPassword2.begin()); }

void Address(SimState& s, Data d) { s.GroupAddress = static_cast<std::uint16_t>(Le(d, 0, 2)); }

// Second, minute, hour: the clock's time of day, its date kept.
void TimeOfDay(SimState& s, Data d) {
    TDateTime time = 0;
    if (!TryEncodeTime(d[2], d[1], d[0], 0, time)) return;
    SetMeterClock(s, DateOf(MeterNow(s)) + time);
}

void Speed(SimState& s, Data d) {
    if (d[0] <= 2) s.StateBits = (s.StateBits & ~(3u << 21)) | static_cast<std::uint32_t>(d[0]) << 21;
}

// The change dates of the current year.
void SummerWinter(SimState& s, Data d) {
    DateTimeParts p;
    DecodeDateTime(MeterNow(s), p);
    s.SummerWinter[p.year - 2000] = {static_cast<std::uint16_t>(Le(d, 0, 2)), static_cast<std::uint16_t>(Le(d, 2, 2))};
}

constexpr SimGroupCommand Table[] = {
    {0x40, Password1}, {0x41, Password2}, {0x42, Address},
    {0x43, TimeOfDay}, {0x44, Speed},      {0x45, SummerWinter},
};

}  // namespace

std::span<const SimGroupCommand> GroupCommands() { return Table; }

}  // namespace lumenor::sim
