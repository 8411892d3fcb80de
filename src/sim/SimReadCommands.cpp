// Commands that read: registers, month and half-hour archives, event log, clock, state, limits,
// metrological constants and the summer/winter table.
#include <algorithm>
#include <bit>
#include <cmath>

#include "SimCommands.h"
#include "meter/Encodings.h"

namespace lumenor::sim {
namespace {

constexpr std::size_t MonthsPerAnswer = 4;
constexpr std::uint8_t MoreMonthsBit = 0x80;
constexpr int SliceDays = 64;
constexpr int MaxSlices = 100;
constexpr std::uint16_t NoValue = 0xFFFF;
constexpr std::uint8_t EventRecordSize = 9;
// 200 / 9 gives 22 whole records, 198 bytes, in one event answer.
constexpr std::size_t EventBytesPerAnswer = 200;
constexpr std::size_t MaxSummerWinterYears = 50;
constexpr std::uint16_t NoChangeWord = 0x8000;

// Numbers months without a gap at the year's end, so ranges compare as plain integers: 12/13 gives
// 167, 1/14 gives 168 and 2/14 gives 169.
int MonthIndex(int year, int month) { return year * 12 + month - 1; }

std::uint32_t SumOf(const std::array<std::uint32_t, 8>& cntr) {
    std::uint32_t sum = 0;
    for (const std::uint32_t v : cntr) sum += v;
    return sum;
}

// Bit i of the mask selects register i, and the chosen ones follow in rising order, four BCD bytes
// each. The sum covers all eight registers whatever the mask: mask 0x05 with the sum gives
// registers 0 and 2, then the total of all eight, 12 bytes.
void PutRegisters(Bytes& out, const std::array<std::uint32_t, 8>& cntr, std::uint8_t mask, bool sum) {
    for (int i = 0; i < 8; ++i)
        if (mask >> i & 1) PutLe(out, ToBcd(cntr[i]), 4);
    if (sum) PutLe(out, ToBcd(SumOf(cntr)), 4);
}

SimReply Readings(SimContext& c, Data d) {
    // The answer repeats the mask and the sum flag, which tell the reader which registers follow.
    SimReply r{{d[0], static_cast<std::uint8_t>(d[1] & 1)}};
    PutRegisters(r.Data, c.State.Registers, d[0], d[1] & 1);
    return r;
}

// The months from Month1/Year1 to Month2/Year2, a few per answer; bit 7 of the sum mask says more remain.
SimReply PrevMonths(SimContext& c, Data d) {
    // Each end of the range comes as month, then year minus 2000. Both ends are included; a
    // reversed range matches nothing and gives an answer with the two header bytes alone.
    const int from = MonthIndex(d[3], d[2]), to = MonthIndex(d[5], d[4]);
    std::vector<const SimMonth*> inRange;
    for (const SimMonth& m : c.State.Months)
        if (const int i = MonthIndex(m.Year, m.Month); i >= from && i <= to) inRange.push_back(&m);
    const bool sum = d[1] & 1;
    // No position is kept between requests. To go on, the reader asks again from the month after
    // the last one received.
    const bool more = inRange.size() > MonthsPerAnswer;
    SimReply r{{d[0], static_cast<std::uint8_t>((sum ? 1 : 0) | (more ? MoreMonthsBit : 0))}};
    for (std::size_t i = 0; i < std::min(inRange.size(), MonthsPerAnswer); ++i) {
        r.Data.push_back(static_cast<std::uint8_t>(inRange[i]->Month));
        r.Data.push_back(static_cast<std::uint8_t>(inRange[i]->Year));
        PutRegisters(r.Data, inRange[i]->Cntr, d[0], sum);
    }
    return r;
}

// A made-up but steady consumption: more by day than by night.
std::uint16_t SliceValue(long long slice) {
    // Slices count from a midnight, so the remainder is the half hour of the day: 14 is 07:00 and
    // 46 is 23:00. The value depends on the slice number alone, so repeated reads agree. Slice 1
    // gives 120 + 7919 % 97 = 182.
    const int halfHour = static_cast<int>(slice % 48);
    const int base = halfHour >= 14 && halfHour < 46 ? 300 : 120;
    return static_cast<std::uint16_t>(base + (slice * 7919) % 97);
}

// Numbers half hours on the TDateTime scale. The small addition, about 2 ms, keeps an instant that
// rounding left just under a half-hour boundary from falling into the slice before.
long long SliceOf(TDateTime t) { return static_cast<long long>(std::floor(t * 48 + 1e-6)); }

// Half hours of the last 64 days; those not yet over, older, or before the data were erased hold no value.
SimReply HalfHours(SimContext& c, Data d) {
    // The request holds minute, hour, year minus 2000, month, day and the number of slices. Only
    // starts on a half-hour boundary that form a real date are accepted.
    TDateTime start = 0;
    if ((d[0] != 0 && d[0] != 30) || !TryEncodeDateTime({2000 + d[2], d[3], d[4], d[1], d[0], 0, 0}, start))
        return Refuse(ErrDataValue);
    const long long now = SliceOf(MeterNow(c.State));
    // 64 days are 3072 slices. The slice now running is number now, and it is left out below
    // because it is not over.
    long long first = now - SliceDays * 48;
    if (c.State.SlicesSince) {
        const PackedDateTime p = DecodePackedDateTime(c.State.SlicesSince);
        // The later of the two limits wins, so an old erasure does not extend the 64 days.
        first = std::max(first, SliceOf(EncodeDateTime(p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second)));
    }
    SimReply r{Bytes(d.begin(), d.begin() + 5)};
    const long long begin = SliceOf(start);
    // A larger request is cut without an error; the reader learns the number of slices from the
    // answer's length.
    int count = std::min<int>(d[5], MaxSlices);
    if (c.State.SlicesPerAnswer > 0) count = std::min(count, c.State.SlicesPerAnswer);
    // Slices outside the held span still take their two bytes, since a value's place in the answer
    // is what gives its time.
    for (long long s = begin; s < begin + count; ++s)
        PutLe(r.Data, s >= first && s < now ? SliceValue(s) : NoValue, 2);
    return r;
}

// Whole records of one type between the two instants, oldest first, as many as fit one answer.
SimReply EventLog(SimContext& c, Data d) {
    const std::uint8_t type = d[0];
    if (type < 1 || type > 14) return Refuse(ErrDataValue);
    // Both ends are included, and the packed stamps are compared as plain numbers.
    const auto from = static_cast<std::uint32_t>(Le(d, 1, 4)), to = static_cast<std::uint32_t>(Le(d, 5, 4));
    std::vector<SimEvent> found;
    for (const SimEvent& e : c.State.Events)
        if (e.Type == type && e.Time >= from && e.Time <= to) found.push_back(e);
    // Events are stored in no promised time order, so they are sorted before the cut below;
    // otherwise it could drop older records and keep newer ones. Equal stamps keep their stored
    // order.
    std::stable_sort(found.begin(), found.end(), [](const SimEvent& a, const SimEvent& b) { return a.Time < b.Time; });
    // The minimum means this only ever shortens the list.
    found.resize(std::min(found.size(), EventBytesPerAnswer / EventRecordSize));
    SimReply r{{0, type, EventRecordSize}};
    for (const SimEvent& e : found) {
        // Type, four time bytes and four data bytes make up the nine announced in the header.
        r.Data.push_back(e.Type);
        PutLe(r.Data, e.Time, 4);
        PutBytes(r.Data, e.Data);
    }
    return r;
}

SimReply Clock(SimContext& c, Data) {
    const TDateTime now = MeterNow(c.State);
    DateTimeParts p;
    DecodeDateTime(now, p);
    // Seconds come first and the weekday last, with Monday as 0.
    Bytes out = {static_cast<std::uint8_t>(p.second), static_cast<std::uint8_t>(p.minute),
                 static_cast<std::uint8_t>(p.hour),   static_cast<std::uint8_t>(p.year - 2000),
                 static_cast<std::uint8_t>(p.month),  static_cast<std::uint8_t>(p.day),
                 static_cast<std::uint8_t>(DayOfWeekMonday0(now))};
    return {out};
}

SimReply StateWord(SimContext& c, Data) {
    const SimState& s = c.State;
    SimReply r;
    for (const std::uint16_t v : {s.LoadPwr, s.Voltage, s.RemPwrLimit, s.RemRelay, s.RemTimeOff}) PutLe(r.Data, v, 2);
    // The tariff takes three bits from bit 18 up, stored as one less than its number: tariff 2
    // gives 0x40000. The same bits of StateBits are masked out first, so a stored value cannot mix
    // with the computed one.
    const std::uint32_t tariffBits = static_cast<std::uint32_t>(CurrentTariffOf(s) - 1) << 18;
    PutLe(r.Data, (s.StateBits & ~(7u << 18)) | tariffBits, 4);
    return r;
}

SimReply MetroConsts(SimContext& c, Data) {
    const TCounterMetroConsts& m = c.State.Metro;
    SimReply r;
    // Field order and widths form the answer's layout, 24 bytes before the two calibration dates.
    PutLe(r.Data, static_cast<std::uint64_t>(m.const_clock), 6);
    PutLe(r.Data, m.c_PHASECORR1, 2);
    PutLe(r.Data, m.c_GAINCORR1, 2);
    PutLe(r.Data, m.c_POFFSET1, 4);
    PutLe(r.Data, m.c_STARTCURR, 4);
    PutLe(r.Data, m.c_CORRCOMP, 2);
    PutLe(r.Data, m.kv1_10_2power32, 4);
    PutBytes(r.Data, m.ClockCalibDT);
    PutBytes(r.Data, m.MetroCalibDT);
    return r;
}

SimReply Vars(SimContext& c, Data) {
    const SimState& s = c.State;
    SimReply r;
    for (const std::uint16_t v : {s.LimPwr, s.LimEng, s.TimeOff}) PutLe(r.Data, v, 2);
    r.Data.push_back(s.FineTarif);
    return r;
}

// The held years within the range asked for; years between them that the meter lacks read as no change.
SimReply SummerWinter(SimContext& c, Data d) {
    const auto& table = c.State.SummerWinter;
    const auto lo = table.lower_bound(d[0]), hi = table.upper_bound(d[1]);
    // The reversed range must be refused before std::prev below: only with an ordered range and lo
    // different from hi is there surely a held year before hi.
    if (d[1] < d[0] || lo == hi) return Refuse(ErrNoData);
    const int first = lo->first;
    // The answer starts and ends on held years, at most 50 of them with gaps counted. With 13 to
    // 30 held, a request for 10 to 15 gives 13 to 15: two header bytes and three times four.
    const int last = std::min(std::prev(hi)->first, first + static_cast<int>(MaxSummerWinterYears) - 1);
    SimReply r{{static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last)}};
    for (int year = first; year <= last; ++year) {
        const auto it = table.find(year);
        const SimSummerWinter w = it == table.end() ? SimSummerWinter{NoChangeWord, NoChangeWord} : it->second;
        PutLe(r.Data, w.Summer, 2);
        PutLe(r.Data, w.Winter, 2);
    }
    return r;
}

// Each row gives the command code, the access level it needs and its handler.
constexpr SimCommand Table[] = {
    {0x03, 1, Readings},   {0x04, 1, PrevMonths},  {0x05, 1, HalfHours},
    {0x06, 1, EventLog},   {0x07, 1, Clock},       {0x08, 1, StateWord},
    {0x09, 1, MetroConsts}, {0x0A, 1, Vars},       {0x0B, 1, SummerWinter},
};

}  // namespace

// The span points into a static table, so it stays valid for the whole run.
std::span<const SimCommand> ReadCommands() { return Table; }

}  // namespace lumenor::sim
