// The commands take their answers' fields where the command table's layouts put them: answered
// with data bytes 1, 2, 3, ..., every value a command gives back is the one its layout field holds.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "core/meter/CommandFixture.h"
#include "link/CommandTable.h"
#include "meter/Encodings.h"

namespace lumenor::test {
namespace {

class AnswerLayoutTest : public CommandFixture {};

// A value the command gave back and the answer field it must come from.
struct Taken {
    std::string_view Field;
    std::uint64_t Value;
};

struct Case {
    std::uint8_t Code;
    std::size_t DataSize;
    std::function<std::vector<Taken>(Meter&, const MeterTarget&)> Run;
};

// Bytes least significant first, as fields travel.
template <std::size_t N>
std::uint64_t Le(const std::array<Byte, N>& bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = N; i-- > 0;) v = v << 8 | bytes[i];
    return v;
}

const FieldSpec& AnswerField(std::uint8_t code, std::string_view name) {
    for (const FieldSpec& f : FindCommand(code)->Answer)
        if (f.Name == name) return f;
    ADD_FAILURE() << "no answer field " << name;
    static const FieldSpec none;
    return none;
}

std::uint64_t FieldValue(std::uint8_t code, std::string_view name, const WireBytes& data) {
    const FieldSpec& f = AnswerField(code, name);
    const std::size_t size = f.Size ? f.Size : 4;  // a field to the data's end: its first register
    std::uint64_t v = 0;
    for (std::size_t i = size; i-- > 0;) v = v << 8 | data.at(f.Offset + i);
    return v;
}

WireBytes Counting(std::size_t size) {
    WireBytes data(size);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i + 1);
    return data;
}

// The 18 bytes of a tariff zones field as they travel.
WireBytes ZoneBytes(std::uint8_t code, std::string_view name, const WireBytes& data) {
    const auto at = data.begin() + static_cast<std::ptrdiff_t>(AnswerField(code, name).Offset);
    return WireBytes(at, at + 18);
}

const Case Cases[] = {
    {Cmd::CheckCounter, 8,
     [](Meter& m, const MeterTarget& t) {
         Challenge c{};
         Cardinal serial = 0;
         m.CheckCounter(t, 1, c, serial);
         return std::vector<Taken>{{"Код запроса", Le(c)}};
     }},
    {Cmd::ReadCounterIds, 23,
     [](Meter& m, const MeterTarget& t) {
         Word verHard = 0, verSoft = 0;
         Cardinal name = 0, crc = 0, serial = 0, system = 0;
         TDateTime made = 0;
         m.ReadCounterIds(t, verHard, name, verSoft, crc, made, serial, system);
         return std::vector<Taken>{{"Версия аппаратной части", verHard}, {"Имя встроенного ПО", name},
                                   {"Версия встроенного ПО", verSoft},   {"КС встроенного ПО", crc},
                                   {"Серийный номер", serial},           {"Системный номер", system}};
     }},
    {Cmd::ReadGroupAddressCounter, 2,
     [](Meter& m, const MeterTarget& t) {
         Word group = 0;
         m.ReadGroupAddressCounter(t, group);
         return std::vector<Taken>{{"Групповой адрес", group}};
     }},
    {Cmd::CheckGroupAddressPassword, 1,
     [](Meter& m, const MeterTarget& t) {
         Byte res = 0;
         m.CheckGroupAddressPassword(t, 1, {}, {}, res);
         return std::vector<Taken>{{"Совпадения", res}};
     }},
    {Cmd::ReadCounterReadings, 10,
     [](Meter& m, const MeterTarget& t) {
         TCounterReadings r;
         m.ReadCounterReadings(t, 0x01, 0x01, r);
         return std::vector<Taken>{{"Маска тарифов", r.Status1}, {"Маска суммы", r.Status2}, {"Показания", r.Cntr[0]}};
     }},
    {Cmd::ReadCounterEventLog, 8,
     [](Meter& m, const MeterTarget& t) {
         TCounterEventLog log;
         m.ReadCounterEventLog(t, 1, 0, 0, log);
         return std::vector<Taken>{{"Статус", log.Status}, {"Событие", log.Event}, {"Размер записи", log.RecSize},
                                   {"Запись", Le(std::array<Byte, 4>{log.Data[0], log.Data[1], log.Data[2],
                                                                    log.Data[3]})}};
     }},
    {Cmd::ReadCounterDateTime, 7,
     [](Meter& m, const MeterTarget& t) {
         TCounterDateTime c;
         m.ReadCounterDateTime(t, c);
         return std::vector<Taken>{{"Дата и время", Le(std::array<Byte, 6>{c.Sec, c.Min, c.Hour, c.Year, c.Month, c.Day})},
                                   {"День недели", c.DOW}};
     }},
    {Cmd::ReadCounterState, 14,
     [](Meter& m, const MeterTarget& t) {
         Cardinal bits = 0;
         Word load = 0, voltage = 0, energy = 0, pause = 0, off = 0;
         m.ReadCounterState(t, bits, load, voltage, energy, pause, off);
         return std::vector<Taken>{{"Текущая мощность нагрузки", load},    {"Текущее сетевое напряжение", voltage},
                                   {"Остаток лимита энергии", energy},     {"Остаток паузы реле", pause},
                                   {"Остаток времени откл. нагрузки", off}, {"Состояние", bits}};
     }},
    {Cmd::ReadCounterMetroConsts, 36,
     [](Meter& m, const MeterTarget& t) {
         TCounterMetroConsts c;
         m.ReadCounterMetroConsts(t, c);
         return std::vector<Taken>{{"const_clock", static_cast<std::uint64_t>(c.const_clock)},
                                   {"c_PHASECORR1", c.c_PHASECORR1},
                                   {"c_GAINCORR1", c.c_GAINCORR1},
                                   {"c_POFFSET1", c.c_POFFSET1},
                                   {"c_STARTCURR", c.c_STARTCURR},
                                   {"c_CORRCOMP", c.c_CORRCOMP},
                                   {"kv1_10_2power32", c.kv1_10_2power32},
                                   {"Дата калибровки часов", Le(c.ClockCalibDT)},
                                   {"Дата калиб. метр. хар-к", Le(c.MetroCalibDT)}};
     }},
    {Cmd::ReadCounterVars, 7,
     [](Meter& m, const MeterTarget& t) {
         Word power = 0, energy = 0, off = 0;
         Byte fine = 0;
         m.ReadCounterVars(t, power, energy, off, fine);
         return std::vector<Taken>{{"Лимит мощности", power}, {"Лимит энергии", energy},
                                   {"Длительность ограничения", off}, {"Штрафной тариф", fine}};
     }},
    {Cmd::ReadCounterSummerWinterDates, 10,
     [](Meter& m, const MeterTarget& t) {
         TCounterSummerWinterDates sw;
         Byte first = 1, last = 2;
         m.ReadCounterSummerWinterDates(t, first, last, sw);
         return std::vector<Taken>{{"Первый год", first}, {"Последний год", last}, {"Год", Le(std::array<Byte, 4>{
             static_cast<Byte>(sw.Items[0].Summer), static_cast<Byte>(sw.Items[0].Summer >> 8),
             static_cast<Byte>(sw.Items[0].Winter), static_cast<Byte>(sw.Items[0].Winter >> 8)})}};
     }},
};

TEST_F(AnswerLayoutTest, EveryValueComesFromItsLayoutField) {
    StartOpen();
    for (const Case& c : Cases) {
        SCOPED_TRACE(FindCommand(c.Code)->Name);
        const WireBytes data = Counting(c.DataSize);
        AnswerNext(c.Code, data);
        for (const Taken& taken : c.Run(Commands(), target))
            EXPECT_EQ(taken.Value, FieldValue(c.Code, taken.Field, data)) << taken.Field;
    }
}

// Every packing of 18 bytes unpacks to 48 tariffs that pack back to it, so a zones field read at the
// wrong place shows in its packed bytes.
TEST_F(AnswerLayoutTest, TariffTablesComeFromTheirLayoutFields) {
    StartOpen();
    auto packed = [](const std::array<Byte, 48>& tariffs) {
        const auto p = PackTariffSlots(tariffs);
        return WireBytes(p.begin(), p.end());
    };

    const WireBytes month = Counting(55);
    AnswerNext(Cmd::ReadCounterWorkTarif, month);
    TCounterWorkTarif week;
    ASSERT_TRUE(Commands().ReadCounterWorkTarif(target, 1, week));
    EXPECT_EQ(week.Month, FieldValue(Cmd::ReadCounterWorkTarif, "Месяц", month));
    EXPECT_EQ(packed(week.Work), ZoneBytes(Cmd::ReadCounterWorkTarif, "Будние дни", month));
    EXPECT_EQ(packed(week.Sat), ZoneBytes(Cmd::ReadCounterWorkTarif, "Суббота", month));
    EXPECT_EQ(packed(week.Sun), ZoneBytes(Cmd::ReadCounterWorkTarif, "Воскресенье", month));

    const WireBytes holiday = Counting(19);
    AnswerNext(Cmd::ReadCounterCelebTarif, holiday);
    TCounterCelebTarif day;
    ASSERT_TRUE(Commands().ReadCounterCelebTarif(target, 1, day));
    EXPECT_EQ(day.DayNum, FieldValue(Cmd::ReadCounterCelebTarif, "Номер праздника", holiday));
    EXPECT_EQ(packed(day.Celeb), ZoneBytes(Cmd::ReadCounterCelebTarif, "Тарифы", holiday));

    const WireBytes dates = Counting(40);
    AnswerNext(Cmd::ReadCounterCelebDates, dates);
    TCounterCelebDates list;
    ASSERT_TRUE(Commands().ReadCounterCelebDates(target, list));
    const FieldSpec& field = AnswerField(Cmd::ReadCounterCelebDates, "Праздник");
    for (std::size_t i = 0; i < list.Items.size(); ++i) {
        const std::size_t at = field.Offset + field.Items[0].Size * i;
        EXPECT_EQ(list.Items[i], dates[at] | dates[at + 1] << 8) << "holiday " << i + 1;
    }
}

}  // namespace
}  // namespace lumenor::test
