// The pages' own rules: relay-mode boxes, date lists and words, the clock record, the texts shown.
#include <gtest/gtest.h>

#include "base/NumberFormat.h"
#include "meter/Encodings.h"
#include "pages/GroupPage.h"
#include "pages/ParametersPage.h"
#include "pages/ReadingsPage.h"
#include "pages/SetupPage.h"
#include "pages/TechnoPage.h"

namespace lumenor::test {
namespace {

TEST(RelayModeBoxes, PowerAndEnergyBoxesExcludeEachOther) {
    RelayModeBoxes boxes;
    boxes.Click(0);
    boxes.Click(2);
    boxes.Click(1);  // checking the second power box leaves only it
    EXPECT_FALSE(boxes.Checked(0));
    EXPECT_TRUE(boxes.Checked(1));
    EXPECT_FALSE(boxes.Checked(2));
    boxes.Click(1);  // unchecking changes nothing else
    // Boxes 0 to 2 are all clear at this point. The four clicks that follow leave three bits set,
    // 0, 2 and 5, because ticking box 3 takes the tick from box 4. Box 2 is still off, so bit 2
    // comes from another box: box numbers are not bit numbers.
    boxes.Click(0);
    boxes.Click(4);
    boxes.Click(3);
    boxes.Click(5);
    EXPECT_EQ(boxes.ModeByte(), 0x25);
}

TEST(SummerWinterList, YearsToWriteAndTheFiftyRowLimit) {
    // Builds rows whose two change words hold just the top bit, meaning no change, so that only
    // the years matter to the result.
    auto years = [](std::vector<int> list) {
        std::vector<SummerWinterRow> rows;
        for (int y : list) rows.push_back({y, 0x8000, 0x8000});
        return SummerWinterYears(SummerWinterTable(rows));
    };
    // Years are counted from 2000. The last row's 2025 comes back as 21 and not 25, which keeps
    // the span from 12 to 21 at ten years.
    EXPECT_EQ(years({2012, 2013, 2025}), std::make_pair(Byte{12}, Byte{21}));
    // The pair follows the order of the rows, not the smallest and largest year, so an unsorted
    // list gives a first year above the last.
    EXPECT_EQ(years({2013, 2012}), std::make_pair(Byte{13}, Byte{12}));
    std::vector<SummerWinterRow> many(60, SummerWinterRow{2012, 1, 2});
    EXPECT_EQ(SummerWinterTable(many).Count, 50);
    // 36835 is 4067 with the top bit (32768) added, so the row has one active change and one
    // switched off.
    const auto back = SummerWinterListRows(SummerWinterTable({{2014, 4067, 36835}}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Year, 2014);
}

TEST(SummerWinterList, CellTexts) {
    // A change word is month * 1024 + day * 32 + hour, here 3874 for 25 March, 2 o'clock.
    EXPECT_EQ(SummerWinterCellText(3 * 1024 + 25 * 32 + 2), "25.03   02 ч.");
    EXPECT_EQ(SummerWinterCellText(0x8000), "");
    // 0x8C62 still carries a date under the top bit (3 * 1024 + 3 * 32 + 2, or 3 March, 2
    // o'clock), yet the cell stays empty: the bit alone decides.
    EXPECT_EQ(SummerWinterCellText(0x8C62), "");
}

TEST(GroupDates, ChangeWords) {
    // Day and month are list positions counted from 0 while the hour is taken as it is: 30 and 2
    // mean 31 March, so 3 * 1024 + 31 * 32 + 2 = 4066.
    EXPECT_EQ(ChangeWord({30, 2, 2, true}, false), 4066);
    // With the flag off the date is kept and the top bit is added: 4066 + 32768 = 36834.
    EXPECT_EQ(ChangeWord({30, 2, 2, false}, false), 36834);
    EXPECT_EQ(ChangeWord({}, false), 0x8000);
    EXPECT_EQ(ChangeWord({0, 0, 0, true}, false), 1024 + 32);
    EXPECT_FALSE(ChangeWord({0, 0, 0, true}, true)) << "winter hour 0 is refused";
    EXPECT_EQ(ChangeWord({0, 0, 1, true}, true), 1024 + 32 + 1);
    // A month position of -1 means nothing is selected, which is refused while the change is
    // switched on.
    EXPECT_FALSE(ChangeWord({0, -1, 3, true}, false));
}

TEST(MeterClockRecord, SplitsOrRefuses) {
    const auto t = MeterClock(EncodeDateTime(2014, 3, 15, 13, 5, 9));  // a Saturday
    // The result must be checked before it is dereferenced, so this is an ASSERT. The year is kept
    // as an offset from 2000, and the weekday counts from Monday as 0, which makes Saturday 5.
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Year, 14);
    EXPECT_EQ(t->Month, 3);
    EXPECT_EQ(t->Day, 15);
    EXPECT_EQ(t->Hour, 13);
    EXPECT_EQ(t->Min, 5);
    EXPECT_EQ(t->Sec, 9);
    EXPECT_EQ(t->DOW, 5);
    EXPECT_FALSE(MeterClock(EncodeDate(2000, 1, 1))) << "the year 2000 does not fit a byte";
}

TEST(PasswordBytes, FirstEightCharactersPaddedWithZeros) {
    Password8 p{};
    ASSERT_TRUE(PasswordFromText("0123456789", p));
    EXPECT_EQ(p, (Password8{'0', '1', '2', '3', '4', '5', '6', '7'}));
    // The same array is used again without clearing, so this also shows that bytes left from the
    // longer password are overwritten with zeros.
    ASSERT_TRUE(PasswordFromText("abc", p));
    EXPECT_EQ(p, (Password8{'a', 'b', 'c', 0, 0, 0, 0, 0}));
    // The two UTF-8 bytes become one password byte, so length is counted in characters, not in
    // bytes of the text.
    ASSERT_TRUE(PasswordFromText("\xC3\xA9", p)) << "U+00E9 fits one byte";
    EXPECT_EQ(p[0], 0xE9);
    p = Password8{9};
    EXPECT_FALSE(PasswordFromText("пароль", p)) << "Cyrillic letters do not fit a byte";
    EXPECT_EQ(p[0], 9) << "a refused text leaves the password";
    EXPECT_TRUE(PasswordFromText("12345678пароль", p)) << "characters after the eighth are ignored";
}

TEST(ProductionTexts, NextSerialAndSystemNumber) {
    EXPECT_EQ(NextSerialText(123456), "123457");
    // The system number is taken from the last four digits of the serial number; a shorter serial
    // is used whole, without leading zeros.
    EXPECT_EQ(SystemNumberFromSerial(123456), "3456");
    EXPECT_EQ(SystemNumberFromSerial(42), "42");
    // The next number would be 4294967295, all bits set, which page 3 shows as an empty field, so
    // no text is offered.
    EXPECT_EQ(NextSerialText(4294967294u), "");
}

TEST(NumberFormat, Patterns) {
    // A 0 in the pattern is a digit that must appear, a # one that is dropped when it would be a
    // trailing zero. Halves round away from zero (0.125 gives 0.13), a carry may lengthen the
    // whole part (99.96 gives 100.0), and a negative value that rounds to zero loses its minus
    // sign.
    const struct {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {{"0.00", 8609.15, "8609.15"}, {"0.00", 0, "0.00"},     {"0.0", 230.4, "230.4"},
                 {"0.0#", 0.02, "0.02"},      {"0.0#", 1, "1.0"},       {"0.##", 230, "230"},
                 {"0.##", 0.5, "0.5"},        {"0.0#######", 1.1, "1.1"}, {"0.0#######", 0.5, "0.5"},
                 {"0.00", 0.125, "0.13"},     {"0.00", -0.001, "0.00"}, {"0.0", 99.96, "100.0"},
                 {"0.00", -2.5, "-2.50"}};
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

TEST(Page3, TextsFromTheRecord) {
    TInfoData d;
    d.Valid1 = d.Valid2 = d.Valid3 = d.Valid5 = true;
    d.SerialNumber = 0xFFFFFFFF;
    d.NameSoft = 0x4C554D31;
    d.ProductDate = 0;
    // The line speed is read from the state word as well: bit 22 stands for the 2400 baud expected
    // below.
    d.StateBits = StateBit::SingleTariff | (1u << 22) | StateBit::RelayOffOnPowerLimit;
    // The constant is a signed 48-bit number. 0xFFFF80000000 is -2^31, which divided by 2^32 gives
    // -0.5, and the period shown is 1 plus that, 0.5.
    d.CMC.const_clock = (std::int64_t{0xFFFF} << 32) | 0x80000000;
    // The order is second, minute, hour, year, month, day, so these values read 01.02.2014
    // 03:04:05.
    d.CMC.ClockCalibDT = {5, 4, 3, 14, 2, 1};
    const PageView v = Page3View(d);
    EXPECT_EQ(v["Edit3_1"].Text, "") << "all bits set shows nothing";
    EXPECT_EQ(v["Edit3_3"].Text, "");
    EXPECT_EQ(v["Edit3_6"].Text, "4C55 4D31");
    EXPECT_EQ(v["Edit3_22"].Text, "1");
    EXPECT_EQ(v["Label20"].Text, "Скорость RS-485: 2400 бод");
    EXPECT_TRUE(v["CB3_2"].Checked);
    EXPECT_TRUE(v["CB3_9"].Checked);
    EXPECT_FALSE(v["CB3_1"].Visible);
    EXPECT_EQ(v["Edit3_13"].Text, "FFFF 8000 0000");
    EXPECT_EQ(v["Edit3_13_1"].Text, "0.5");
    EXPECT_EQ(v["Edit3_20"].Text, "01.02.2014  03:04:05");

    // Without the third group the boxes clear and the speed disappears, but the label keeps its
    // fixed words.
    d.Valid3 = false;
    EXPECT_EQ(Page3View(d)["Label20"].Text, "Скорость RS-485: ");
    EXPECT_FALSE(Page3View(d)["CB3_2"].Checked);
}

// The state boxes of pages 3 and 4 are captioned with their bits' names, blanks and all, and each
// shows its own bit alone.
TEST(StateBoxes, EachIsCaptionedAndCheckedByItsOwnBit) {
    const struct {
        const char* control;
        std::uint32_t bit;
        const char* caption;
    } cases[] = {
        {"CB3_2", StateBit::RelayOffOnPowerLimit, "Отключение по лимиту мощности"},
        {"CB3_3", StateBit::RestrictOnPowerLimit, "Ограничение по лимиту мощности "},
        {"CB3_4", StateBit::PenaltyOnPowerLimit, "Штрафной режим по лимиту мощности "},
        {"CB3_5", StateBit::RelayOffOnEnergyLimit, "Отключение по лимиту энергии "},
        {"CB3_6", StateBit::PenaltyOnEnergyLimit, "Штрафной режим по лимиту энергии "},
        {"CB3_7", StateBit::RelayOffOnOvervoltage, "Отключение при перенапряжении "},
        {"CB3_8", StateBit::EraseAllowed, "Стирание данных разрешено "},
        {"CB3_9", StateBit::SingleTariff, "Включен однотарифный режим "},
        {"CB4_1", StateBit::JumperFitted, "технологическая перемычка установлена "},
        {"CB4_2", StateBit::PenaltyMode, "включен штрафной режим "},
        {"CB4_3", StateBit::BatteryLow, "батарейка разряжена или отсутствует "},
        {"CB4_4", StateBit::OffByPowerLimit, "реле отключено, превышен лимит мощности нагрузки "},
        {"CB4_5", StateBit::OffByEnergyLimit, "реле отключено, превышен лимит потребления электроэнергии "},
        {"CB4_6", StateBit::OffByHighVoltage, "реле отключено, высокое сетевое напряжение "},
        {"CB4_7", StateBit::MemoryReadFault, "неисправность внешнего ПЗУ при чтении "},
        {"CB4_8", StateBit::MemoryWriteFault, "неисправность внешнего ПЗУ при записи "},
    };
    for (const auto& c : cases) {
        TInfoData info;
        info.Valid3 = true;
        info.StateBits = c.bit;
        TVariablesData vars;
        vars.Valid3 = true;
        vars.StateBits = c.bit;
        const PageView page3 = Page3View(info), page4 = UpdatePage4View(vars).Items;
        // The third character of a control's name is its page number, which picks the view to look
        // in.
        const PageView& page = c.control[2] == '3' ? page3 : page4;
        EXPECT_EQ(page[c.control].Caption, c.caption);
        // All sixteen boxes on both pages are looked at for every single bit, so a box that also
        // reacts to a neighbour's bit is caught.
        for (const auto& other : cases) {
            const PageView& shown = other.control[2] == '3' ? page3 : page4;
            EXPECT_EQ(shown[other.control].Checked, other.bit == c.bit) << c.control << " set, " << other.control;
        }
    }
}

TEST(Page4, GreyRowsFollowTheTariffCount) {
    TVariablesData v;
    // Only the second group is marked valid, so the readings appear while the clock rows and the
    // load fields stay empty.
    v.Valid2 = true;
    v.cntr_status1 = 0xFF;
    v.cntr_status2 = 1;
    v.cntr = {1.5, 2, 3, 4, 5, 6, 7, 8};
    v.StateBits = StateBit::SingleTariff;
    Page4View p = UpdatePage4View(v);
    // Rows 4 to 11 hold tariffs 1 to 8. A single tariff greys rows 5 to 11, the default of four
    // tariffs greys 8 to 11, and eight tariffs grey none.
    for (int row = 0; row < Page4View::Rows; ++row) EXPECT_EQ(p.Grey[row], row >= 5 && row <= 11) << row;
    EXPECT_EQ(p.Grid[4][1], "1.50");
    // Row 12 is the sum of the first four tariffs: 1.5 + 2 + 3 + 4 = 10.50.
    EXPECT_EQ(p.Grid[12][1], "10.50");
    v.StateBits = 0;
    p = UpdatePage4View(v);
    for (int row = 0; row < Page4View::Rows; ++row) EXPECT_EQ(p.Grey[row], row >= 8 && row <= 11) << row;
    v.StateBits = StateBit::EightTariffs;
    p = UpdatePage4View(v);
    for (int row = 0; row < Page4View::Rows; ++row) EXPECT_FALSE(p.Grey[row]) << row;
    EXPECT_EQ(p.Grid[1][1], "") << "clock rows follow their own flag";
    EXPECT_EQ(p.Grid[14][1], "");
    EXPECT_EQ(p.Items["Edit4_1"].Text, "");
}

TEST(Page2, ShowsWhatTheRecordHolds) {
    TSetupData d;
    d.Valid2 = true;
    // An energy limit of -1 counts as not set and gives an empty field, while the other three are
    // shown as plain numbers.
    d.LimPwr = 1000, d.LimEng = -1, d.FineTarif = 3, d.TimeOff = 120;
    d.Valid3 = true;
    d.ComSpeed = 4800;
    const Page2View v = UpdatePage2View(d);
    EXPECT_EQ(v.SystemNumber, "");
    EXPECT_EQ(v.Limits, (std::array<std::string, 4>{"1000", "", "3", "120"}));
    EXPECT_EQ(v.SpeedIndex, 1);
    // A record with nothing valid falls back to the first entry of the speed list, so the index
    // never depends on an unread speed here.
    EXPECT_EQ(UpdatePage2View(TSetupData{}).SpeedIndex, 0);
}

}  // namespace
}  // namespace lumenor::test
