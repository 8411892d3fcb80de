// Every command's request and answer, built as they travel and read back in plain words; the
// expected values are worked out by hand from the layouts of the data fields.
#include <gtest/gtest.h>

#include <set>

#include "link/CommandTable.h"
#include "monitor/FrameDescriber.h"
#include "core/monitor/MonitorFrames.h"

namespace lumenor::test {
namespace {

// Checks how captured frames are turned into titles and label-value pairs, with one table row for
// each command. The first test wraps a row's request and answer data into frames with Wire and
// gives them to one FrameDescriber, request first, since the describer may need the request to
// read the answer. It then makes sure that no command of AllCommands lacks a row. The other tests
// cover the titles of group commands and an answer whose mask differs from the requested one.
constexpr std::uint32_t Serial = 3141592;

// One row of the table. Request and Answer hold only the data field, written as hex bytes for
// BytesOf, where "FF*15" means fifteen bytes of FF; kind, address and code are added when the
// frame is built.
struct Case {
    std::uint8_t Code;
    std::string Request;
    Fields RequestFields;
    std::string Answer;  // data of the answer; unused for group commands
    // Stays empty when the answer carries no data, as with most of the writing commands.
    Fields AnswerFields;
};

// Eight bytes of the group password, which open the data of the group commands below. The space at
// the end is needed because further bytes are appended to the string.
const std::string Pass = "31*8 ";
// Three days of 18 bytes, with 3 bits for each half hour and the code one less than the tariff. 88
// C6 FA holds codes 0 to 7 for the first four hours, and FF*15 is tariff 8 for the other 40 half
// hours. Saturday is all tariff 1, Sunday all tariff 8.
const std::string Week = "88 C6 FA FF*15 00*18 FF*18";
// Only the times at which the tariff changes are listed. Tariff 8 from 03:30 holds until midnight,
// so the 40 half hours after it add nothing to the text.
const Fields WeekFields = {
    {"Месяц", "1"},
    {"Будние дни",
     "00:00 тариф 1, 00:30 тариф 2, 01:00 тариф 3, 01:30 тариф 4, 02:00 тариф 5, 02:30 тариф 6, 03:00 тариф 7, "
     "03:30 тариф 8"},
    {"Суббота", "00:00 тариф 1"},
    {"Воскресенье", "00:00 тариф 8"},
};
// Read from 3A 3B 17 0D 0C 1F 01: second 58, minute 59, hour 23, year 13, month 12, day 31 and
// weekday 1. Weekdays count from Monday as 0, so 1 is Tuesday.
const Fields ClockFields = {{"Дата и время", "31.12.2013 23:59:58"}, {"День недели", "Вторник"}};
// Read from 88 13 64 00 3C 00 08: 0x1388 = 5000, 0x64 = 100, 0x3C = 60. The penalty tariff is a
// plain number here, so 08 is tariff 8, not a code one less than the tariff.
const Fields LimitFields = {
    {"Лимит мощности", "5000 Вт"}, {"Лимит энергии", "100 кВт*ч"}, {"Длительность ограничения", "60 с"},
    {"Штрафной тариф", "8"}};
const std::string Event5 = "5. Изменение даты/времени через последовательный интерфейс";

// Expected text for the 20 holiday slots of two bytes each. 0x0027 is day 7 and month 1, 0x0181 is
// day 1 and month 12 (1 + 32 * 12 = 385), and the 36 bytes of FF leave slots 3 to 20 empty.
Fields HolidayDateFields() {
    Fields f = {{"Праздник 1", "07.01"}, {"Праздник 2", "01.12"}};
    for (int n = 3; n <= 20; ++n) f.emplace_back("Праздник " + std::to_string(n), "пусто");
    return f;
}

const Case Cases[] = {
    {Cmd::CheckCounter, "01", {{"Уровень доступа", "1"}}, "11 22 33 44 55 66 77 88",
     {{"Код запроса", "11 22 33 44 55 66 77 88"}}},
    {Cmd::ReadCounterIds, "", {}, "02 01 78 56 34 12 10 00 EF BE AD DE 0E 02 1C D8 EF 2F 00 80 F7 83 01",
     {{"Версия аппаратной части", "0102"}, {"Имя встроенного ПО", "1234 5678"}, {"Версия встроенного ПО", "0010"},
      {"КС встроенного ПО", "DEAD BEEF"}, {"Дата производства", "28.02.2014"}, {"Серийный номер", "3141592"},
      {"Системный номер", "25425792"}}},
    {Cmd::OpenCounter, "02 78 56 34 12", {{"Уровень доступа", "2"}, {"Код доступа", "**"}}, "02",
     {{"Открытый уровень доступа", "2"}}},
    {Cmd::CloseCounter, "", {}, "", {}},
    {Cmd::ReadGroupAddressCounter, "", {}, "02 01", {{"Групповой адрес", "258"}}},
    {Cmd::CheckGroupAddressPassword, "02 01 31 32 33 34 35 36 37 38 41*8",
     {{"Групповой адрес", "258"}, {"Групповой пароль, уровень 1", "**"}, {"Групповой пароль, уровень 2", "**"}},
     "02", {{"Совпадения", "пароль уровня 1 совпадает"}}},
    {Cmd::ReadCounterReadings, "05 01", {{"Маска тарифов", "тариф 1, тариф 3"}, {"Маска суммы", "сумма"}},
     "05 01 15 09 86 00 00 00 00 00 50 01 00 00",
     {{"Маска тарифов", "тариф 1, тариф 3"}, {"Маска суммы", "сумма"}, {"Тариф 1", "8609.15 кВт*ч"},
      {"Тариф 3", "0.00 кВт*ч"}, {"Сумма", "1.50 кВт*ч"}}},
    {Cmd::ReadCounterReadingsPrevMonths, "03 01 01 0D 03 0D",
     {{"Маска тарифов", "тариф 1, тариф 2"}, {"Маска суммы", "сумма"}, {"Начальный месяц", "01.2013"},
      {"Конечный месяц", "03.2013"}},
     "01 81 01 0D 00 01 00 00 00 02 00 00 02 0D 50 00 00 00 50 00 00 00",
     {{"Маска тарифов", "тариф 1"}, {"Маска суммы", "сумма, есть ещё месяцы"},
      {"Месяц 01.2013", "тариф 1: 1.00 кВт*ч, сумма: 2.00 кВт*ч"},
      {"Месяц 02.2013", "тариф 1: 0.50 кВт*ч, сумма: 0.50 кВт*ч"}}},
    {Cmd::ReadCounterReadingsPrev30Mins, "1E 0E 0E 03 0F 30", {{"Начало", "15.03.2014 14:30"}, {"Число срезов", "48"}},
     "1E 0E 0E 03 0F 7B 00 FF FF",
     {{"Начало", "15.03.2014 14:30"}, {"15.03.2014 14:30", "123 Вт*ч"}, {"15.03.2014 15:00", "нет данных"}}},
    {Cmd::ReadCounterEventLog, "05 FA 7E 3F 37 00 00 42 04",
     {{"Событие", Event5}, {"Начало периода", "31.12.2013 23:59:58"}, {"Конец периода", "01.01.2001 00:00:00"}},
     "00 05 06 05 FA 7E 3F 37 AA",
     {{"Статус", "00"}, {"Событие", Event5}, {"Размер записи", "6 байт"},
      {"Запись 1", "31.12.2013 23:59:58, событие 5, данные AA"}}},
    {Cmd::ReadCounterDateTime, "", {}, "3A 3B 17 0D 0C 1F 01", ClockFields},
    // Bits 0, 4 and 24, tariff field 2 (tariff 3), speed code 1.
    {Cmd::ReadCounterState, "", {}, "E8 03 FC 08 0A 00 32 00 3C 00 11 00 28 01",
     {{"Текущая мощность нагрузки", "1000 Вт"}, {"Текущее сетевое напряжение", "230.0 В"},
      {"Остаток лимита энергии", "10 кВт*ч"}, {"Остаток паузы реле", "1.00 с"},
      {"Остаток времени откл. нагрузки", "60 с"},
      {"Состояние", "Крышка корпуса снята, Включен однотарифный режим, Реле отключено"}, {"Текущий тариф", "3"},
      {"Скорость RS-485", "4800 бод"}}},
    {Cmd::ReadCounterMetroConsts, "",
     {}, "01 00 00 00 FF FF 34 12 78 56 3C 7A 02 00 04 03 02 01 02 01 00 00 00 80 05 04 03 0E 02 1C 00 00 0C 0D 01 01",
     {{"const_clock", "FFFF 0000 0001"}, {"c_PHASECORR1", "1234"}, {"c_GAINCORR1", "5678"},
      {"c_POFFSET1", "0002 7A3C"}, {"c_STARTCURR", "0102 0304"}, {"c_CORRCOMP", "0102"},
      {"kv1_10_2power32", "8000 0000"}, {"Дата калибровки часов", "28.02.2014 03:04:05"},
      {"Дата калиб. метр. хар-к", "01.01.2013 12:00:00"}}},
    {Cmd::ReadCounterVars, "", {}, "88 13 64 00 3C 00 08", LimitFields},
    {Cmd::ReadCounterSummerWinterDates, "0C 32", {{"Первый год", "2012"}, {"Последний год", "2050"}},
     "0D 0E 62 0C 62 8C 22 0F 83 2B",
     {{"Первый год", "2013"}, {"Последний год", "2014"}, {"Год 2013", "лето: 03.03 02 ч., зима: без перехода"},
      {"Год 2014", "лето: 25.03 02 ч., зима: 28.10 03 ч."}}},
    {Cmd::WriteCounterSetupVars, "07 08 25 02",
     {{"Изменяемые параметры", "Число тарифов, Режим реле, Скорость RS-485"}, {"Число тарифов", "8"},
      {"Режим реле", "Отключение при перенапряжении, Отключение по лимиту энергии, Отключение по лимиту мощности"},
      {"Скорость RS-485", "2400 бод"}},
     "", {}},
    {Cmd::WriteCounterSetupSysNumber, "80 F7 83 01", {{"Системный номер", "25425792"}}, "", {}},
    {Cmd::WriteCounterSetupPersonalPassword1, "31 32 33 34 35 36 37 38", {{"Пароль", "**"}}, "",
     {}},
    {Cmd::WriteCounterSetupPersonalPassword2, "41 42 43 00 00 00 00 00", {{"Пароль", "**"}}, "",
     {}},
    {Cmd::WriteCounterSetupDateTime, "3A 3B 17 0D 0C 1F 01", ClockFields, "", {}},
    {Cmd::WriteCounterRelayHandle, "05", {{"Реле", "включить нагрузку"}}, "", {}},
    {Cmd::WriteCounterSummerWinterDates, "0C 0D 62 0C 62 8C 22 0F 83 2B",
     {{"Первый год", "2012"}, {"Последний год", "2013"}, {"Год 2012", "лето: 03.03 02 ч., зима: без перехода"},
      {"Год 2013", "лето: 25.03 02 ч., зима: 28.10 03 ч."}},
     "", {}},
    {Cmd::WriteCounterVars, "88 13 64 00 3C 00 08", LimitFields, "", {}},
    {Cmd::ReadCounterCelebDates, "", {}, "27 00 81 01 FF*36", HolidayDateFields()},
    {Cmd::ReadCounterCelebTarif, "02", {{"Номер праздника", "2"}}, "02 92 24 49 92 24 49 92 24 49 92 24 49 92 24 49 92 24 49",
     {{"Номер праздника", "2"}, {"Тарифы", "00:00 тариф 3"}}},
    {Cmd::ReadCounterWorkTarif, "01", {{"Месяц", "1"}}, "01 " + Week, WeekFields},
    {Cmd::WriteCounterCelebTarif, "02 27 00 92 24 49 92 24 49 92 24 49 92 24 49 92 24 49 92 24 49",
     {{"Номер праздника", "2"}, {"Дата праздника", "07.01"}, {"Тарифы", "00:00 тариф 3"}}, "", {}},
    {Cmd::WriteCounterDeleteCeleb, "03", {{"День", "3"}}, "", {}},
    {Cmd::WriteCounterClearAllCelebs, "", {}, "", {}},
    {Cmd::WriteCounterWorkTarif, "01 " + Week, WeekFields, "", {}},
    {Cmd::WriteCounterReserveCelebTarif, "02 27 00*18",
     {{"Номер праздника", "2"}, {"Дата праздника, младший байт", "27"}, {"Тарифы", "00:00 тариф 1"}}, "", {}},
    {Cmd::WriteCounterReserveWorkTarif, "FF*55",
     {{"Месяц", "255"}, {"Будние дни", "00:00 тариф 8"}, {"Суббота", "00:00 тариф 8"},
      {"Воскресенье", "00:00 тариф 8"}},
     "", {}},
    {Cmd::WriteCounterMetroConsts, "28 3C 7A 02 00 02 01",
     {{"Константы", "c_POFFSET1, c_CORRCOMP"}, {"c_POFFSET1", "0002 7A3C"}, {"c_CORRCOMP", "0102"}}, "", {}},
    {Cmd::WriteCounterClockCalibrateOn, "", {}, "", {}},
    {Cmd::WriteCounterClearData, "", {}, "", {}},
    {Cmd::HighConstModeOnCounter, "", {}, "", {}},
    {Cmd::HighConstModeOffCounter, "", {}, "", {}},
    {Cmd::WriteCounterSetupSerNumManDate, "0E 03 0F 41 42 0F 00",
     {{"Дата производства", "15.03.2014"}, {"Серийный номер", "1000001"}}, "", {}},
    {Cmd::WriteGroupPassword1, Pass + "32*8",
     {{"Групповой пароль", "**"}, {"Новый пароль, уровень 1", "**"}}, "",
     {}},
    {Cmd::WriteGroupPassword2, Pass + "33*8",
     {{"Групповой пароль", "**"}, {"Новый пароль, уровень 2", "**"}}, "",
     {}},
    {Cmd::WriteGroupAddress, Pass + "E8 03",
     {{"Групповой пароль", "**"}, {"Новый групповой адрес", "1000"}}, "", {}},
    {Cmd::WriteGroupCorrectClock, Pass + "05 04 03",
     {{"Групповой пароль", "**"}, {"Время", "03:04:05"}}, "", {}},
    {Cmd::WriteGroupUartSpeed, Pass + "02",
     {{"Групповой пароль", "**"}, {"Скорость RS-485", "2400 бод"}}, "", {}},
    {Cmd::WriteGroupSumWinTime, Pass + "00 80 00 80",
     {{"Групповой пароль", "**"}, {"Переход на летнее время", "без перехода"},
      {"Переход на зимнее время", "без перехода"}},
     "", {}},
};

TEST(CommandLayouts, EveryCommandReadsInPlainWords) {
    std::set<std::uint8_t> covered;
    for (const Case& c : Cases) {
        const CommandInfo* info = FindCommand(c.Code);
        ASSERT_NE(info, nullptr);
        SCOPED_TRACE(std::string(info->Name));
        covered.insert(c.Code);
        const bool group = info->From == AnswerFrom::Nobody;
        FrameDescriber describer;
        const Bytes request = Wire(group ? KindGroup : KindSerial, group ? 258 : Serial, c.Code, BytesOf(c.Request));
        const FrameDescription asked = describer.Describe(request);
        EXPECT_EQ(asked.Direction, group ? FrameDirection::Group : FrameDirection::Request);
        EXPECT_EQ(asked.Status, FrameStatus::Ok);
        EXPECT_EQ(asked.Code, c.Code);
        EXPECT_EQ(asked.Address, group ? 258u : Serial);
        EXPECT_FALSE(asked.Title.empty());
        // A secret is hidden by its command (FrameSecrets tells how); every other byte is kept.
        if (info->Secret.Empty()) {
            EXPECT_EQ(asked.Bytes, request);
        }
        EXPECT_EQ(FieldsOf(asked), c.RequestFields);
        if (group) continue;
        EXPECT_EQ(asked.Title, info->Title);
        // The meter given a new serial number answers under it (1000001 in that row).
        const std::uint32_t from = info->From == AnswerFrom::NewSerial ? 1000001 : Serial;
        const FrameDescription answered = describer.Describe(Wire(KindAnswer, from, c.Code, BytesOf(c.Answer)));
        EXPECT_EQ(answered.Direction, FrameDirection::Answer);
        EXPECT_EQ(answered.Status, FrameStatus::Ok);
        EXPECT_EQ(answered.Title, info->Title);
        EXPECT_EQ(FieldsOf(answered), c.AnswerFields);
    }
    for (const CommandInfo& info : AllCommands()) EXPECT_TRUE(covered.count(info.Code)) << info.Name;
}

// Titles of group commands are short captions written out here, so the test does not depend on the
// names in the command table.
TEST(CommandLayouts, GroupCommandsAreCalledAsOnTheirPage) {
    const std::pair<std::uint8_t, std::string> captions[] = {
        {Cmd::WriteGroupPassword1, "Групповой пароль, уровень 1"},
        {Cmd::WriteGroupPassword2, "Групповой пароль, уровень 2"},
        {Cmd::WriteGroupAddress, "Групповой адрес"},
        {Cmd::WriteGroupCorrectClock, "Корректировка часов"},
        {Cmd::WriteGroupUartSpeed, "Скорость RS-485"},
        {Cmd::WriteGroupSumWinTime, "Даты перехода на летнее и зимнее время"},
    };
    for (const auto& [code, caption] : captions) {
        FrameDescriber describer;
        // Only the title is compared, so sixteen zero bytes do for every code, whatever layout its
        // data has. The code is cast to int because a uint8_t would be printed as a character.
        EXPECT_EQ(describer.Describe(Wire(KindGroup, 1, code, BytesOf("00*16"))).Title, caption) << int(code);
    }
}

// The registers of an energy answer follow the request's mask, whatever mask the answer states.
TEST(CommandLayouts, RegistersFollowTheRequestedMask) {
    FrameDescriber describer;
    // The result is not needed; the call is made so that the describer knows mask 05, tariffs 1
    // and 3, when the answer arrives.
    describer.Describe(Wire(KindSerial, Serial, Cmd::ReadCounterReadings, BytesOf("05 01")));
    // After the masks FF 01 come three values, 0x0100, 0x0200 and 0x0300, in BCD hundredths 1.00,
    // 2.00 and 3.00. Read by the answer's own mask, the second would be shown as tariff 2 and the
    // third as tariff 3, with no sum.
    const FrameDescription d = describer.Describe(
        Wire(KindAnswer, Serial, Cmd::ReadCounterReadings, BytesOf("FF 01 00 01 00 00 00 02 00 00 00 03 00 00")));
    const Fields fields = FieldsOf(d);
    // Must hold before the next line, where begin() + 2 would otherwise point past the end.
    ASSERT_GE(fields.size(), 2u);
    // Leaves out the first two fields, which describe the masks, so that only the registers and
    // the sum are compared.
    const Fields registers(fields.begin() + 2, fields.end());
    EXPECT_EQ(registers, (Fields{{"Тариф 1", "1.00 кВт*ч"}, {"Тариф 3", "2.00 кВт*ч"}, {"Сумма", "3.00 кВт*ч"}}));
}

}  // namespace
}  // namespace lumenor::test
