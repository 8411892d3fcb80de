// The tariff tables: holiday dates and tariffs, month tariffs, primary and reserve.
#include <algorithm>

#include "SimCommands.h"
#include "meter/Encodings.h"

namespace lumenor::sim {
namespace {

// Reads and changes the simulated meter's tariff tables on request. Handlers that address one
// entry check the slot or month in the first data byte and refuse a bad one before anything
// changes. Slots and months count from 1 in requests and from 0 in the arrays. What is written to
// the primary tables shows in CurrentTariffOf, which finds the tariff of the meter's present half
// hour and does not look at the reserve tables.
constexpr std::uint16_t EmptySlot = 0xFFFF;
constexpr std::uint8_t ReserveFillMonth = 0xFF;  // the all-0xFF record: no reserve schedule
constexpr std::size_t Slots = 20;

bool IsSlot(std::uint8_t slot) { return slot >= 1 && slot <= Slots; }
bool IsMonth(std::uint8_t month) { return month >= 1 && month <= 12; }

// The data must hold at least pos + N bytes: 3 + 18 = 21 for WriteCeleb, 1 + 54 = 55 for
// WriteWork.
template <std::size_t N>
std::array<std::uint8_t, N> Take(Data d, std::size_t pos) {
    std::array<std::uint8_t, N> out{};
    std::copy_n(d.begin() + static_cast<std::ptrdiff_t>(pos), N, out.begin());
    return out;
}

SimReply CelebDates(SimContext& c, Data) {
    SimReply r;
    // Empty slots are sent too, so a word's place in the answer tells its slot.
    for (const std::uint16_t w : c.State.CelebDates) PutLe(r.Data, w, 2);
    return r;
}

SimReply CelebTarif(SimContext& c, Data d) {
    if (!IsSlot(d[0])) return Refuse(ErrDataValue);
    SimReply r{{d[0]}};
    PutBytes(r.Data, c.State.CelebTarifs[d[0] - 1]);
    return r;
}

SimReply WorkTarif(SimContext& c, Data d) {
    if (!IsMonth(d[0])) return Refuse(ErrDataValue);
    SimReply r{{d[0]}};
    PutBytes(r.Data, c.State.WorkTarifs[d[0] - 1]);
    return r;
}

// Slot, holiday date word, packed tariffs.
SimReply WriteCeleb(SimContext& c, Data d) {
    if (!IsSlot(d[0])) return Refuse(ErrDataValue);
    c.State.CelebDates[d[0] - 1] = static_cast<std::uint16_t>(Le(d, 1, 2));
    c.State.CelebTarifs[d[0] - 1] = Take<18>(d, 3);
    return {};
}

// The argument is taken as a holiday slot.
SimReply DeleteCeleb(SimContext& c, Data d) {
    if (!IsSlot(d[0])) return Refuse(ErrDataValue);
    // The slot is emptied where it stands, so the other holidays keep their slot numbers.
    c.State.CelebDates[d[0] - 1] = EmptySlot;
    c.State.CelebTarifs[d[0] - 1].fill(0xFF);
    return {};
}

SimReply ClearCelebs(SimContext& c, Data) {
    c.State.CelebDates.fill(EmptySlot);
    for (auto& day : c.State.CelebTarifs) day.fill(0xFF);
    return {};
}

SimReply WriteWork(SimContext& c, Data d) {
    if (!IsMonth(d[0])) return Refuse(ErrDataValue);
    c.State.WorkTarifs[d[0] - 1] = Take<54>(d, 1);
    return {};
}

// Slot, the low byte of the holiday date word, packed tariffs.
SimReply WriteReserveCeleb(SimContext& c, Data d) {
    if (!IsSlot(d[0])) return Refuse(ErrDataValue);
    // One byte arrives for the date, so the upper half of the stored word is zero.
    c.State.ReserveCelebDates[d[0] - 1] = d[1];
    c.State.ReserveCelebTarifs[d[0] - 1] = Take<18>(d, 2);
    return {};
}

SimReply WriteReserveWork(SimContext& c, Data d) {
    // Tested before IsMonth, which would refuse 255. This form needs no tariff bytes after the
    // first one.
    if (d[0] == ReserveFillMonth) {
        for (auto& month : c.State.ReserveWorkTarifs) month.fill(0xFF);
        return {};
    }
    if (!IsMonth(d[0])) return Refuse(ErrDataValue);
    c.State.ReserveWorkTarifs[d[0] - 1] = Take<54>(d, 1);
    return {};
}

constexpr SimCommand Table[] = {
    {0x0C, 1, CelebDates},  {0x0D, 1, CelebTarif},       {0x0E, 1, WorkTarif},
    {0x1D, 1, WriteCeleb}, {0x1E, 1, DeleteCeleb},       {0x1F, 1, ClearCelebs},
    {0x20, 1, WriteWork},  {0x21, 1, WriteReserveCeleb}, {0x24, 1, WriteReserveWork},
};

}  // namespace

std::span<const SimCommand> TariffCommands() { return Table; }

int CurrentTariffOf(const SimState& s) {
    if (s.StateBits & StateBit::SingleTariff) return 1;
    const TDateTime now = MeterNow(s);
    DateTimeParts p;
    if (!DecodeDateTime(now, p)) return 1;
    // Half hours run from 0 to 47: 13:45 gives 26 + 1 = 27.
    const std::size_t halfHour = static_cast<std::size_t>(p.hour * 2 + p.minute / 30);
    const std::uint16_t today = EncodeHolidayDate(p.day, p.month);
    PackedDay day{};
    // A holiday goes before the weekday. If two slots hold the same date, the lower one is used.
    if (const auto it = std::find(s.CelebDates.begin(), s.CelebDates.end(), today); it != s.CelebDates.end()) {
        day = s.CelebTarifs[static_cast<std::size_t>(it - s.CelebDates.begin())];
    } else {
        const int weekday = DayOfWeekMonday0(now);
        // A month's 54 bytes are three days of 18: Monday to Friday at 0, Saturday at 18, Sunday
        // at 36.
        const std::size_t offset = weekday == 5 ? 18 : weekday == 6 ? 36 : 0;
        std::copy_n(s.WorkTarifs[p.month - 1].begin() + static_cast<std::ptrdiff_t>(offset), 18, day.begin());
    }
    return UnpackTariffSlots(day)[halfHour];
}

}  // namespace lumenor::sim
