// Tariff table commands against the simulated meter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/meter/CommandFixture.h"
#include "meter/Encodings.h"

namespace lumenor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Each;

// Writes and reads the holiday and monthly tariff tables, checking both the packed bytes on the
// wire and what the simulated meter gives back. A day is 48 half-hour tariffs, numbered 1 to 8 in
// memory and sent as 3-bit codes 0 to 7, low bits first, which makes 18 bytes. The helpers AllDay
// and Cycle build such days. Faults are queued before StartOpen, while timeouts are changed after
// it, on the open session.
class TariffCommandsTest : public CommandFixture {};

// Gives a day with one tariff in all 48 half hours, which packs into a short repeating byte
// pattern.
std::array<Byte, 48> AllDay(Byte tariff) {
    std::array<Byte, 48> day;
    day.fill(tariff);
    return day;
}

// Uses each 3-bit code at different bit positions, so an error in packing across byte borders
// shows.
std::array<Byte, 48> Cycle() {  // tariffs 1..8 over and over
    std::array<Byte, 48> day;
    for (std::size_t k = 0; k < day.size(); ++k) day[k] = static_cast<Byte>(k % 8 + 1);
    return day;
}

TEST_F(TariffCommandsTest, RequestBytesOnTheWire) {
    StartOpen();
    const TCounterCelebTarif holiday{2, AllDay(3)};
    const TCounterWorkTarif march{3, Cycle(), AllDay(1), AllDay(8)};
    TCounterWorkTarif filled;
    // A month of 0xFF stands for a table filled with 0xFF: all 55 bytes, the month and three days
    // of 18, go out as FF.
    filled.Month = 0xFF;
    filled.Work = filled.Sat = filled.Sun = AllDay(0xFF);
    TCounterWorkTarif unfilled;  // only the month says "all 0xFF"
    unfilled.Month = 0xFF;
    // Tariff 3 is code 2, binary 010. Eight of them fill 24 bits, 0x492492, sent low byte first as
    // 92 24 49; six such groups make the day.
    const WireBytes threes = Repeat(BytesOf("92 24 49"), 6);
    // Codes 0 to 7 from the lowest bits up give 0xFAC688, sent as 88 C6 FA.
    const WireBytes cycle = Repeat(BytesOf("88 C6 FA"), 6);
    Meter& m = Commands();
    // The holiday date is day + 32 * month: 7 + 32 = 39 = 0x27. The ordinary command sends it in
    // two bytes, the reserve one only the low byte, so 0x0127 goes out as 27.
    const WireCase cases[] = {
        {"holiday 7 January, slot 2", [&] { return m.WriteCounterCelebTarif(target, 39, holiday); }, 0x1D,
         Join(BytesOf("02 27 00"), threes)},
        {"reserve holiday", [&] { return m.WriteCounterReserveCelebTarif(target, 0x0127, holiday); }, 0x21,
         Join(BytesOf("02 27"), threes)},
        {"month", [&] { return m.WriteCounterWorkTarif(target, march); }, 0x20,
         Join(Join(BytesOf("03"), cycle), BytesOf("00*18 FF*18"))},
        {"reserve month", [&] { return m.WriteCounterReserveWorkTarif(target, march); }, 0x24,
         Join(Join(BytesOf("03"), cycle), BytesOf("00*18 FF*18"))},
        {"reserve filled with 0xFF", [&] { return m.WriteCounterReserveWorkTarif(target, filled); }, 0x24, BytesOf("FF*55")},
        {"reserve month 0xFF", [&] { return m.WriteCounterReserveWorkTarif(target, unfilled); }, 0x24, BytesOf("FF*55")},
        {"delete holiday", [&] { return m.WriteCounterDeleteCeleb(target, 3); }, 0x1E, BytesOf("03")},
        {"clear all holidays", [&] { return m.WriteCounterClearAllCelebs(target); }, 0x1F, {}},
    };
    ExpectOnTheWire(cases);
    TCounterCelebTarif readHoliday;
    TCounterWorkTarif readMonth;
    ASSERT_TRUE(m.ReadCounterCelebTarif(target, 4, readHoliday));
    EXPECT_EQ(Sent(Cmd::ReadCounterCelebTarif), BytesOf("04"));
    ASSERT_TRUE(m.ReadCounterWorkTarif(target, 11, readMonth));
    EXPECT_EQ(Sent(Cmd::ReadCounterWorkTarif), BytesOf("0B"));
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(TariffCommandsTest, TablesWrittenAreReadBack) {
    StartOpen();
    ASSERT_TRUE(Commands().WriteCounterClearAllCelebs(target));
    ASSERT_TRUE(Commands().WriteCounterCelebTarif(target, EncodeHolidayDate(7, 1), {2, AllDay(3)}));
    TCounterCelebDates dates;
    ASSERT_TRUE(Commands().ReadCounterCelebDates(target, dates));
    // Slot numbers start at 1 and indexes at 0, so slot 2 is Items[1]. An empty slot holds 0xFFFF.
    EXPECT_EQ(dates.Items[1], 0x0027);
    EXPECT_EQ(dates.Items[0], 0xFFFF);
    EXPECT_TRUE(IsEmptyHolidaySlot(dates.Items[19]));

    TCounterCelebTarif holiday;
    ASSERT_TRUE(Commands().ReadCounterCelebTarif(target, 2, holiday));
    EXPECT_EQ(holiday.DayNum, 2);
    EXPECT_THAT(holiday.Celeb, Each(3));
    // The same variable is read into again, so the 3s of slot 2 have to be replaced. Bits that are
    // all ones give code 7, which is tariff 8.
    ASSERT_TRUE(Commands().ReadCounterCelebTarif(target, 1, holiday));
    EXPECT_THAT(holiday.Celeb, Each(8)) << "an erased slot reads tariff 8";

    const TCounterWorkTarif march{3, Cycle(), AllDay(1), AllDay(8)};
    ASSERT_TRUE(Commands().WriteCounterWorkTarif(target, march));
    TCounterWorkTarif month;
    ASSERT_TRUE(Commands().ReadCounterWorkTarif(target, 3, month));
    EXPECT_EQ(month.Month, 3);
    EXPECT_EQ(month.Work, march.Work);
    EXPECT_EQ(month.Sat, march.Sat);
    EXPECT_EQ(month.Sun, march.Sun);

    ASSERT_TRUE(Commands().WriteCounterDeleteCeleb(target, 2));
    ASSERT_TRUE(Commands().ReadCounterCelebDates(target, dates));
    EXPECT_EQ(dates.Items[1], 0xFFFF);
}

TEST_F(TariffCommandsTest, AFailedReadResetsOnlyTheSlotOrMonth) {
    Fault(Cmd::ReadCounterCelebTarif, 0, sim::FaultKind::ErrorCode, 0x0400);
    Fault(Cmd::ReadCounterWorkTarif, 0, sim::FaultKind::ErrorCode, 0x0400);
    StartOpen();
    TCounterCelebTarif holiday{5, AllDay(4)};
    TCounterWorkTarif month{5, AllDay(4), AllDay(4), AllDay(4)};
    EXPECT_FALSE(OneTry([&] { return Commands().ReadCounterCelebTarif(target, 5, holiday); }));
    EXPECT_FALSE(OneTry([&] { return Commands().ReadCounterWorkTarif(target, 5, month); }));
    // Slot and month 0 mark the result as not read, while the tariffs of the earlier contents
    // remain.
    EXPECT_EQ(holiday.DayNum, 0);
    EXPECT_EQ(month.Month, 0);
    EXPECT_THAT(holiday.Celeb, Each(4));
    EXPECT_THAT(month.Sun, Each(4));
    const std::string absent = "error: Запрошенная информация отсутствует";
    EXPECT_THAT(ui.Boxes(), ElementsAre(absent, "error: Ошибка команды \"Считать тарифное расписание, тарифы праздничных дней\"",
                                        absent, "error: Ошибка команды \"Считать тарифное расписание, тарифы будних дней\""));
}

// An answer split in two arrives later than a very short normal limit allows; only the two erase
// commands wait for the longer erase limit.
TEST_F(TariffCommandsTest, OnlyTheEraseCommandsWaitForTheEraseLimit) {
    for (const std::uint8_t code : {0x19, 0x1F, 0x1E}) Fault(code, 0, sim::FaultKind::Split);
    StartOpen(sim::DefaultState(), 2);
    // Set only after StartOpen, so that opening the session does not have to meet the very short
    // limit.
    session->Settings.MaxTimeout = 10;
    session->Settings.EraseTimeout = 5000;
    EXPECT_TRUE(Commands().WriteCounterClearAllCelebs(target));
    EXPECT_TRUE(Commands().WriteCounterClearData(target));
    // Its answer is split like the other two, but the limit of 10 applies here and runs out.
    EXPECT_FALSE(Commands().WriteCounterDeleteCeleb(target, 1));
}

}  // namespace
}  // namespace lumenor::test
