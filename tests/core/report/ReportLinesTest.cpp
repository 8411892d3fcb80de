// The text report's sections from records, without a meter.
#include <gtest/gtest.h>

#include "meter/Encodings.h"
#include "report/Cp1251.h"
#include "report/ReportLines.h"
#include "report/TextReport.h"
#include "support/RecordingUi.h"

namespace lumenor::test {
namespace {

using Lines = std::vector<std::string>;

// Feeds hand-filled records to the functions that append the report's sections, and compares the
// resulting lines whole, blank separators, tabs and trailing spaces included. The section
// functions add to the end of the caller's list, so the order of calls is the order in the file.
// Later tests cover the last step, turning UTF-8 lines into file bytes, and the check of the
// user's options that can refuse a report with one error box.
TEST(ReportLines, IdentificationOpensTheFileWithSerialOnTheSecondLine) {
    TInfoData d;
    // The serial number is above 2147483647, so it would come out negative if it were formatted as
    // a signed 32-bit value.
    d.SerialNumber = 4000000000u, d.SystemNumber = 25425792, d.GroupAddr = 258;
    d.ProductDate = EncodeDate(2014, 2, 28);
    d.VerHard = 0x0102, d.VerSoft = 0x0210, d.NameSoft = 0x4C554D31, d.Firmware_CRC = 0xC0FFEE42;
    Lines out;
    AddIdentificationLines(out, d);
    EXPECT_EQ(out, (Lines{"Идентификационные данные счетчика", "Серийный номер: \t4000000000",
                          "Системный номер: \t25425792", "Групповой адрес: \t258", "Дата производства: \t28.02.2014",
                          "Версия аппаратной части: \t0102", "Версия встроенного ПО: \t0210",
                          "Имя встроенного ПО: \t4C55 4D31", "КС встроенного ПО: \tC0FF EE42"}));
}

TEST(ReportLines, TariffCountAndSpeedFollowTheStateWord) {
    // The single-tariff flag wins over the eight-tariff one, and four is the count when neither is
    // set. Bits 21 and 22 select the speed: none gives 9600, bit 21 alone 4800, both 2400.
    struct Case {
        Cardinal Bits;
        const char* Count;
        const char* Speed;
    } cases[] = {
        {0, "4", "9600 бод"},
        {StateBit::SingleTariff | StateBit::EightTariffs, "1", "9600 бод"},
        {StateBit::EightTariffs | (1u << 21), "8", "4800 бод"},
        {3u << 21, "4", "2400 бод"},
    };
    for (const Case& c : cases) {
        TInfoData d;
        d.StateBits = c.Bits;
        Lines vars, params;
        AddVariablesLines(vars, d);
        AddParametersLines(params, d);
        // Taking the last line also fixes the place of these two entries: each closes its section.
        EXPECT_EQ(vars.back(), std::string("Число тарифов: \t") + c.Count) << c.Bits;
        EXPECT_EQ(params.back(), std::string("Скорость RS-485: \t") + c.Speed) << c.Bits;
    }
}

TEST(ReportLines, ParameterFlagsInTheirOwnOrder) {
    TInfoData d;
    // The open cover gets no line here, as it belongs to the state section. The summer/winter line
    // is expected although no flag named for it is set.
    d.StateBits = StateBit::SingleTariff | StateBit::RelayOffOnPowerLimit | StateBit::EraseAllowed | StateBit::CaseCoverOpen;
    Lines out;
    AddParametersLines(out, d);
    EXPECT_EQ(out, (Lines{"", "Параметры счетчика", "Летнее/зимнее время", "Отключение по лимиту мощности",
                          "Стирание данных разрешено", "Включен однотарифный режим", "Скорость RS-485: \t9600 бод"}));
}

TEST(ReportLines, SummerWinterEntriesLeaveOutDisabledChanges) {
    TCounterSummerWinterDates dates;
    dates.Count = 3;
    dates.Items[0] = {14, EncodeSummerWinter({2, 30, 3, false}), EncodeSummerWinter({3, 26, 10, false})};
    // The no-change bit hides a change even when a valid date lies under it, so 1 January must not
    // appear. With both halves disabled the line shrinks to the year alone.
    dates.Items[1] = {15, static_cast<Word>(NoChangeBit | EncodeSummerWinter({1, 1, 1, false})), EncodeSummerWinter({3, 25, 10, false})};
    dates.Items[2] = {16, NoChangeBit, NoChangeBit};
    Lines out;
    AddSummerWinterLines(out, dates);
    EXPECT_EQ(out, (Lines{"", "Даты перехода на летнее/зимнее время", "2014\t ЛВ: 30.03   02 ч.\t ЗВ: 26.10   03 ч.",
                          "2015\t ЗВ: 25.10   03 ч.", "2016"}));
}

TEST(ReportLines, MetroConstantsWithSignedClockAndCalibrationStamps) {
    TCounterMetroConsts c;
    // The raw value is positive in 64 bits and has to be sign-extended from bit 47 before the
    // period is computed: 1 - 2^31 / 2^32 = 0.5.
    c.const_clock = static_cast<std::int64_t>(0xFFFF00000000ull | 0x80000000ull);  // -2^31
    // The width printed depends on the constant and not on its value: 0x1234 becomes 0000 1234 for
    // c_STARTCURR, while c_PHASECORR1 stays one group of four digits.
    c.c_PHASECORR1 = 0x0100, c.c_GAINCORR1 = 0x4000, c.c_POFFSET1 = 0x00027A3C, c.c_STARTCURR = 0x1234;
    c.c_CORRCOMP = 0x0102, c.kv1_10_2power32 = 0x12345678;
    // Stamps run second, minute, hour, year, month, day, with month and day counted from 1.
    c.ClockCalibDT = {5, 4, 3, 14, 2, 28};
    c.MetroCalibDT = {0, 30, 12, 9, 12, 1};
    Lines out;
    AddMetroLines(out, c);
    EXPECT_EQ(out, (Lines{"", "Метрологические константы счетчика", "const_clock: \tFFFF 8000 0000",
                          "Период часов: \t0.5", "c_PHASECORR1: \t0100", "c_GAINCORR1: \t4000",
                          "c_POFFSET1: \t0002 7A3C", "c_STARTCURR: \t0000 1234", "c_CORRCOMP: \t0102",
                          "kv1_10_2power32: \t1234 5678", "Дата калибровки часов: \t28.02.2014 03:04:05",
                          "Дата калиб. метр. хар-к: \t01.12.2009 12:30:00"}));
}

TEST(ReportLines, HolidayOfSeventhJanuaryWithTwoZones) {
    TTariffList t;
    t.CelebCount = 1;
    t.Celeb[0].Day = 7, t.Celeb[0].Month = 1;
    t.Celeb[0].Zones.Count = 2;
    // A zone is start hour, start minute and tariff.
    t.Celeb[0].Zones.Zone[0] = {0, 0, 1};
    t.Celeb[0].Zones.Zone[1] = {8, 0, 2};
    t.SeasonCount = 1;
    t.Season[0].Month = 13;  // no such month: an empty name line
    // Only working days get a zone; the Saturday and Sunday headings are still expected, with
    // nothing under them.
    t.Season[0].Work.Count = 1;
    t.Season[0].Work.Zone[0] = {7, 30, 3};
    Lines out;
    AddScheduleLines(out, t);
    EXPECT_EQ(out, (Lines{"", "Тарифное расписание. Даты праздничных дней.", "7 января", "00:00\t тариф 1",
                          "08:00\t тариф 2", "", "Тарифные зоны рабочих, субботних и воскресных дней.", "",
                          "Рабочие дни:", "07:30\t тариф 3", "Субботние дни:", "Воскресные дни:"}));
}

TEST(ReportLines, ClockOnlyWhenHeld) {
    TVariablesData v;
    Lines out;
    AddClockLines(out, v);
    EXPECT_TRUE(out.empty());
    v.Valid1 = true;
    v.i_day = 5, v.i_month = 3, v.i_year = 13, v.i_hour = 7, v.i_minute = 8, v.i_second = 9;
    AddClockLines(out, v);
    EXPECT_EQ(out, (Lines{"", "Показания часов/календаря", "05.03.2013 07:08:09"}));
}

TEST(ReportLines, RegistersListEightTariffsAndSumTheFirstFour) {
    TVariablesData v;
    // Bit 0 stands for tariff 1, so 0x0F covers tariffs 1 to 4 and their sum is 1.5 + 2 + 3 + 4.25
    // = 10.75. A missing value leaves its label without the tab, which is written only together
    // with a value.
    v.cntr_status1 = 0x0F, v.cntr_status2 = 0;
    v.cntr = {1.5, 2, 3, 4.25, 99, 0, 0, 0};  // tariff 5 not asked for: not summed, not shown
    Lines out;
    AddRegisterLines(out, v);
    EXPECT_EQ(out, (Lines{"", "Показания счетчиков электроэнергии", "Тариф 1, кВт*ч: \t1.50", "Тариф 2, кВт*ч: \t2.00",
                          "Тариф 3, кВт*ч: \t3.00", "Тариф 4, кВт*ч: \t4.25", "Тариф 5, кВт*ч: ", "Тариф 6, кВт*ч: ",
                          "Тариф 7, кВт*ч: ", "Тариф 8, кВт*ч: ", "Сумма по 4 тарифам, кВт*ч: \t10.75",
                          "Сумма по 8 тарифам, кВт*ч: "}));
}

TEST(ReportLines, StateWithRelayAndCovers) {
    TVariablesData v;
    // Voltage is held in tenths of a volt, load power in whole watts.
    v.LoadPwr = 1234, v.Voltage = 2305;
    v.StateBits = StateBit::RelayDisconnected | StateBit::TerminalCoverOpen;
    Lines out;
    AddStateLines(out, v);
    EXPECT_EQ(out, (Lines{"", "Состояние счетчика", "Текущая мощность нагрузки, Вт: \t1234",
                          "Текущее сетевое напряжение, В: \t230.5", "Состояние нагрузки: \tРеле отключено",
                          "Состояние датчика вскрытия корпуса: ", "Состояние датчика вскрытия клеммной крышки: \tКлеммная крышка снята"}));
}

TEST(ReportLines, MonthArchiveMarksMissingTariffsAndSum) {
    TArchiveData a;
    Lines out;
    AddMonthArchiveLines(out, a);
    EXPECT_TRUE(out.empty()) << "no record, no section";
    a.Valid1 = true;
    a.Months.Status1 = 0x03, a.Months.Status2 = 0x80;  // sum not sent
    a.Months.Count = 1;
    // In an item the two status fields carry month and year, unlike those of the list above, where
    // bits 0 and 1 mark tariffs 1 and 2 as present.
    a.Months.Items[0].Status1 = 3, a.Months.Items[0].Status2 = 13;
    // The digits are packed decimal in hundredths: hex 12345 reads as 123.45. One decimal is kept
    // at least, a trailing zero after it is dropped, hence 0.5 for hex 50.
    a.Months.Items[0].Cntr[0] = 0x00012345;  // 123.45 kWh
    a.Months.Items[0].Cntr[1] = 0x00000050;  // 0.5
    AddMonthArchiveLines(out, a);
    EXPECT_EQ(out, (Lines{"", "Показания счетчиков электроэнергии для пред. месяцев",
                          "Март, 2013\tT1: 123.45\tT2: 0.5\tT3: --\tT4: --\tT5: --\tT6: --\tT7: --\tT8: --\t Сумма: --"}));
}

TEST(ReportLines, SlicesWithoutValueShowDashes) {
    TArchiveData a;
    a.Valid2 = true;
    a.MinCount = 2;
    // Slices are in thousandths, so 1234 prints as 1.234; 0xFFFF means no value.
    a.Mins[0] = {EncodeDateTime(2013, 3, 5, 14, 30, 0), 1234};
    a.Mins[1] = {EncodeDateTime(2013, 3, 5, 15, 0, 0), 0xFFFF};
    Lines out;
    AddSliceLines(out, a);
    EXPECT_EQ(out, (Lines{"", "30-мин. срезы электроэнергии для пред. 64 суток", "05.03.2013 14:30:00\t Сумма: 1.234",
                          "05.03.2013 15:00:00\t Сумма: --"}));
}

TEST(ReportLines, EventLogsUnderOneHeading) {
    auto item = [](int day, std::initializer_list<Byte> data) {
        TRegistryItem i;
        i.DT = ConvertDateTime(EncodeDateTime(2014, 3, day, 8, 9, 10));
        i.DataSize = static_cast<Byte>(data.size());
        // The copy does not check the size of Data, so a list passed here has to fit into it.
        std::copy(data.begin(), data.end(), i.Data.begin());
        return i;
    };
    TRegistryData off, errors, covers;
    // A zero reason byte leaves the label with no reason after it, while 0x03 below names two
    // errors joined by a comma. Type 1 has no decoded text, just its raw bytes in brackets.
    off.RegType = 10, off.Count = 1, off.Items[0] = item(1, {0});
    errors.RegType = 14, errors.Count = 1, errors.Items[0] = item(2, {0x03});
    covers.RegType = 1, covers.Count = 2, covers.Items[0] = item(3, {}), covers.Items[1] = item(4, {0xAB});
    covers.Items[1].DT = 0xFFFFFFFFu;  // no date-time: an empty time field
    Lines out;
    // The last argument writes the blank line and the common heading, so only the first log of the
    // report may pass true.
    AddEventLines(out, "10. Отключение нагрузки", off, true);
    AddEventLines(out, "14. Ошибка", errors, false);
    AddEventLines(out, "1. Снятие крышки корпуса", covers, false);
    EXPECT_EQ(out, (Lines{"", "Журнал работы", "10. Отключение нагрузки", "01.03.2014 08:09:10\tПричина отключения: \t( 00)",
                          "14. Ошибка",
                          "02.03.2014 08:09:10\tКод ошибки: холодный старт микроконтроллера, теплый старт микроконтроллера\t( 03)",
                          "1. Снятие крышки корпуса", "03.03.2014 08:09:10\t()", "\t( AB)"}));
}

TEST(ReportFile, Cp1251BytesAndCrLfAfterEveryLine) {
    // The expected literal is split after \xB9 because a hex escape would otherwise take in the
    // digit 1 that follows. Ё, ё and № lie outside the unbroken run of codes from А to я, so they
    // need entries of their own.
    EXPECT_EQ(ReportFileBytes({"Аб\tЯя", "", "Ёё №1 x"}),
              "\xC0\xE1\t\xDF\xFF\r\n\r\n\xA8\xB8 \xB9"
              "1 x\r\n");
    // The replacement is per character, not per byte: a three-byte sequence, a two-byte one and a
    // stray byte give three question marks.
    EXPECT_EQ(Utf8ToCp1251("€é\xFF"), "???") << "outside the table, and a malformed byte";
    EXPECT_EQ(Utf8ToCp1251("\xD0"), "?") << "a sequence cut short";
}

TEST(ReportOptions, ReversedRangesAndDatesTheMeterCannotHoldAreRefused) {
    // Dates are day numbers with the time as the fraction, and ranges are compared by day. The
    // accepted years are 2001 to 2099: 31.12.2000 is refused and 01.01.2001 passes.
    struct Case {
        bool Slices;
        TDateTime SliceFrom, SliceTo;
        bool Event;
        TDateTime EventFrom, EventTo;
        const char* Box;  // nullptr: accepted
    } cases[] = {
        {true, 41000, 41000, false, 0, 0, nullptr},
        {true, 41000.9, 41000.1, false, 0, 0, nullptr},  // same day
        {true, 41001, 41000, false, 0, 0, SliceRangeReversedMessage},
        {false, 41001, 41000, false, 0, 0, nullptr},  // box cleared: its dates do not matter
        {false, 0, 0, true, 41001, 41000, EventRangeReversedMessage},
        {false, 0, 0, false, 41001, 41000, nullptr},  // no type checked
        // The meter counts years from 2000 in two digits; an emptied date field gives 0.
        {true, 0, 41000, false, 0, 0, SliceDateOutOfRangeMessage},
        {true, EncodeDate(2000, 12, 31), 41000, false, 0, 0, SliceDateOutOfRangeMessage},
        {true, EncodeDate(2001, 1, 1), EncodeDate(2099, 12, 31), false, 0, 0, nullptr},
        {true, 41000, EncodeDate(2100, 1, 1), false, 0, 0, SliceDateOutOfRangeMessage},
        {true, 0, 0, true, 41000, 41001, SliceDateOutOfRangeMessage},  // the first refusal only
        {false, 0, 0, true, 0, 41000, EventDateOutOfRangeMessage},
        {false, 0, 0, true, 41000, EncodeDate(2100, 1, 1), EventDateOutOfRangeMessage},
    };
    for (const Case& c : cases) {
        ReportOptions o;
        o.Slices = c.Slices, o.SliceFrom = c.SliceFrom, o.SliceTo = c.SliceTo;
        // The index is the event type minus one, so this checks type 10.
        o.EventChecked[9] = c.Event, o.EventFrom = c.EventFrom, o.EventTo = c.EventTo;
        RecordingUi ui;
        EXPECT_EQ(ReportOptionsAccepted(ui, o), c.Box == nullptr);
        EXPECT_EQ(ui.Boxes(), c.Box ? std::vector<std::string>{std::string("error: ") + c.Box} : std::vector<std::string>{});
    }
}

TEST(ReportOptions, MonthRangeEndingBeforeItBeginsIsRefused) {
    // Years are compared before months: 12.13 to 1.14 passes although 12 is greater than 1, and
    // 1.14 to 12.13 does not.
    struct Case {
        bool Months;
        Byte FirstMonth, FirstYear, LastMonth, LastYear;
        bool Accepted;
    } cases[] = {
        {true, 5, 13, 5, 13, true},
        {true, 12, 13, 1, 14, true},  // across the new year
        {true, 1, 14, 12, 13, false},
        {true, 6, 13, 5, 13, false},
        {false, 6, 13, 5, 13, true},  // box cleared
    };
    for (const Case& c : cases) {
        ReportOptions o;
        // Slices are switched off so that their dates cannot cause the refusal.
        o.Slices = false;
        o.Months = c.Months;
        o.FirstMonth = c.FirstMonth, o.FirstYear = c.FirstYear, o.LastMonth = c.LastMonth, o.LastYear = c.LastYear;
        RecordingUi ui;
        EXPECT_EQ(ReportOptionsAccepted(ui, o), c.Accepted) << int(c.FirstMonth) << "." << int(c.FirstYear);
        EXPECT_EQ(ui.Boxes(), c.Accepted ? std::vector<std::string>{}
                                         : std::vector<std::string>{std::string("error: ") + MonthRangeReversedMessage});
    }
}

}  // namespace
}  // namespace lumenor::test
