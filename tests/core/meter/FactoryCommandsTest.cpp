// Calibration and production commands against the simulated meter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/meter/CommandFixture.h"
#include "meter/Encodings.h"

namespace lumenor::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAreArray;

class FactoryCommandsTest : public CommandFixture {};

// The byte values make field order and byte order visible in a payload. c_PHASECORR1 and
// c_CORRCOMP share 0x0102, so the full payload cannot tell those two apart.
TCounterMetroConsts Constants() {
    TCounterMetroConsts c;
    c.const_clock = 0x0000FFFF00000001;  // a negative correction of magnitude 1
    c.c_PHASECORR1 = 0x0102;
    c.c_GAINCORR1 = 0x4321;
    c.c_POFFSET1 = 0x00027A3C;
    c.c_STARTCURR = 0x090A0B0C;
    c.c_CORRCOMP = 0x0102;
    c.kv1_10_2power32 = 0x0F101112;
    return c;
}

TEST_F(FactoryCommandsTest, RequestBytesOnTheWire) {
    StartOpen(sim::DefaultState(), 2);
    const TCounterMetroConsts c = Constants();
    Meter& m = Commands();
    // The selector is captured by value because the returned lambda outlives this call; m and c
    // live to the end of the test and can be held by reference.
    const auto metro = [&](Byte selector) { return [&m, &c, this, selector] { return m.WriteCounterMetroConsts(target, selector, c); }; };
    // Selector bits 0 to 6 choose the constants, sent lowest bit first after the selector itself.
    // 0x28 has bits 3 and 5 set: four bytes of c_POFFSET1, then two of c_CORRCOMP. The clock
    // constant takes six bytes and c_STARTCURR just its low two. The serial number case stands
    // last because the meter stops answering to target once it is renumbered. Its date goes as
    // year, month and day without the time, ahead of the number: 1000001 is 0x000F4241, sent as 41
    // 42 0F 00.
    const WireCase cases[] = {
        {"offset and correction", metro(0x28), 0x12, BytesOf("28 3C 7A 02 00 02 01")},
        {"clock", metro(0x01), 0x12, BytesOf("01 01 00 00 00 FF FF")},
        {"gain", metro(0x04), 0x12, BytesOf("04 21 43")},
        {"starting current, low half", metro(0x10), 0x12, BytesOf("10 0C 0B")},
        {"nothing selected", metro(0x00), 0x12, BytesOf("00")},
        {"bit 7 selects nothing", metro(0x80), 0x12, BytesOf("80")},
        {"all, in bit order", metro(0x7F), 0x12,
         BytesOf("7F 01 00 00 00 FF FF 02 01 21 43 3C 7A 02 00 0C 0B 02 01 12 11 10 0F")},
        {"clock calibration", [&] { return m.WriteCounterClockCalibrateOn(target); }, 0x18, {}},
        {"erase", [&] { return m.WriteCounterClearData(target); }, 0x19, {}},
        {"high constant on", [&] { return m.HighConstModeOnCounter(target); }, 0x2A, {}},
        {"high constant off", [&] { return m.HighConstModeOffCounter(target); }, 0x2B, {}},
        {"serial number and date",
         [&] { return m.WriteCounterSetupSerNumManDate(target, 1000001, EncodeDateTime(2014, 3, 15, 17, 45, 0)); }, 0x2C,
         BytesOf("0E 03 0F 41 42 0F 00")},
    };
    ExpectOnTheWire(cases);
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(FactoryCommandsTest, LevelOneIsRefusedWithEachCommandsTitle) {
    // Without a level argument StartOpen opens level 1, while the other tests in this suite ask
    // for level 2.
    StartOpen();
    const TCounterMetroConsts c = Constants();
    Meter& m = Commands();
    // The order must match the titles listed below, as the boxes are compared in sequence.
    const StepCommand commands[] = {
        [&] { return m.WriteCounterMetroConsts(target, 0x04, c); },
        [&] { return m.WriteCounterClockCalibrateOn(target); },
        [&] { return m.WriteCounterClearData(target); },
        [&] { return m.HighConstModeOnCounter(target); },
        [&] { return m.HighConstModeOffCounter(target); },
        [&] { return m.WriteCounterSetupSerNumManDate(target, 1, EncodeDate(2014, 3, 15)); },
    };
    for (const auto& command : commands) EXPECT_FALSE(OneTry(command));
    // Each refusal adds two boxes, the missing access level and then the command's title, so six
    // commands give twelve.
    std::vector<std::string> expected;
    for (const char* title : {"Записать константы для настройки метрологических характеристик",
                              "Включение режима калибровки часов", "Стирание данных",
                              "Включить режим повышенной постоянной счетчика",
                              "Выключить режим повышенной постоянной счетчика",
                              "Записать серийный номер и дату производства"}) {
        expected.push_back("error: Не открыт нужный уровень доступа, команда не может быть выполнена");
        expected.push_back("error: Ошибка команды \"" + std::string(title) + "\"");
    }
    EXPECT_THAT(ui.Boxes(), ElementsAreArray(expected));
}

TEST_F(FactoryCommandsTest, ConstantsAreKeptAndTheCalibrationStamped) {
    sim::SimState state = sim::DefaultState();
    // The stamp is cleared first, so a year found there afterwards must come from the write.
    state.Metro.MetroCalibDT = {};
    StartOpen(state, 2);
    ASSERT_TRUE(Commands().WriteCounterMetroConsts(target, 0x7F, Constants()));
    TCounterMetroConsts read;
    ASSERT_TRUE(Commands().ReadCounterMetroConsts(target, read));
    EXPECT_EQ(read.const_clock, 0x0000FFFF00000001);
    EXPECT_EQ(read.c_GAINCORR1, 0x4321);
    EXPECT_EQ(read.c_POFFSET1, 0x00027A3Cu);
    // With 0x090A0B0C given, the low half becomes 0x0B0C and the upper 16 bits keep what the meter
    // held before.
    EXPECT_EQ(read.c_STARTCURR, 0x00000B0Cu | (state.Metro.c_STARTCURR & 0xFFFF0000u)) << "only the low half is sent";
    EXPECT_EQ(read.kv1_10_2power32, 0x0F101112u);
    DateTimeParts now;
    ASSERT_TRUE(DecodeDateTime(Now(), now));
    // Element 3 is the year counted from 2000. Comparing the year alone keeps the test independent
    // of the time that passes between the write and Now().
    EXPECT_EQ(read.MetroCalibDT[3], now.year - 2000);
}

// The session needs level 2 to erase; the reads that follow use the same session.
TEST_F(FactoryCommandsTest, ErasingEmptiesRegistersArchivesAndLog) {
    StartOpen(sim::DefaultState(), 2);
    ASSERT_TRUE(Commands().WriteCounterClearData(target));
    TCounterReadings readings;
    ASSERT_TRUE(Commands().ReadCounterReadings(target, 0xFF, 0x01, readings));
    EXPECT_THAT(readings.Cntr, Each(0u));
    TCounterReadingsMonths months;
    // The range runs from month 1 of year 0 to month 12 of year 99, the widest span of two-digit
    // years, so a count of 0 means that no month is left.
    Byte month2 = 12, year2 = 99;
    ASSERT_TRUE(Commands().ReadCounterReadingsPrevMonths(target, 0xFF, 0x01, 1, 0, month2, year2, months));
    EXPECT_EQ(months.Count, 0);
    TCounterReadings30Mins slices;
    // 48 half hours make up one whole day, here the day before yesterday. Erased slices read as
    // 0xFFFF, not 0, which keeps a missing value apart from zero consumption.
    ASSERT_TRUE(Commands().ReadCounterReadingsPrev30Mins(target, DateOf(Now()) - 2, 48, slices));
    EXPECT_THAT(std::vector<Word>(slices.Items.begin(), slices.Items.begin() + 48), Each(0xFFFF));
    TCounterEventLog log;
    // A full year is searched, and the empty result also shows that erasing leaves no entry of its
    // own.
    ASSERT_TRUE(Commands().ReadCounterEventLog(target, 10, Now() - 365, Now(), log));
    EXPECT_EQ(log.DataSize, 0);
}

TEST_F(FactoryCommandsTest, ModesAndTheNewSerialNumber) {
    StartOpen(sim::DefaultState(), 2);
    // Both modes are checked in the simulator's own state after being switched on together, so
    // turning on the second is seen not to cancel the first.
    ASSERT_TRUE(Commands().WriteCounterClockCalibrateOn(target));
    ASSERT_TRUE(Commands().HighConstModeOnCounter(target));
    EXPECT_TRUE(MeterState().ClockCalibration);
    EXPECT_TRUE(MeterState().HighConstMode);
    ASSERT_TRUE(Commands().HighConstModeOffCounter(target));
    EXPECT_FALSE(MeterState().HighConstMode);

    ASSERT_TRUE(Commands().WriteCounterSetupSerNumManDate(target, 1000001, EncodeDate(2014, 3, 15)));
    Word verHard = 0, verSoft = 0;
    Cardinal nameSoft = 0, crc = 0, serialNumber = 0, systemNumber = 0;
    TDateTime produced = 0;
    // The meter is addressed by its new number at once, without opening access again: renumbering
    // keeps the session open.
    ASSERT_TRUE(Commands().ReadCounterIds(MeterTarget::BySerial(1000001), verHard, nameSoft, verSoft, crc, produced, serialNumber, systemNumber));
    EXPECT_EQ(serialNumber, 1000001u);
    EXPECT_EQ(produced, EncodeDate(2014, 3, 15));
    // The old number is tried first; the close under the new number then still succeeds.
    EXPECT_FALSE(Commands().CloseCounter(target)) << "the old number is no longer answered";
    EXPECT_TRUE(Commands().CloseCounter(MeterTarget::BySerial(1000001)));
}

}  // namespace
}  // namespace lumenor::test
