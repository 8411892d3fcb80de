// Reading commands against the simulated meter: request bytes, answer positions, and what is reset
// or kept when a command fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/meter/CommandFixture.h"
#include "meter/Encodings.h"

namespace lumenor::test {
namespace {

using ::testing::ElementsAre;

// Runs the reading commands of Commands() against a simulated meter and checks the bytes sent and
// the fields filled in. A test shapes the meter's state or queues faults, calls StartOpen, and
// only then issues commands; Sent gives back the request data of a command. AnswerNext puts a
// hand-made answer in place of the meter's own, so it has to come before the call it is meant for.
// Result structures are often filled with marker values first, because a field that was cleared,
// one that was overwritten and one that was left alone must be told apart.
class ReadCommandsTest : public CommandFixture {};

// Builds one month entry as it travels: month, two-digit year, then each register in four bytes,
// low byte first. MonthBytes(8, 14, {0x77}) gives 08 0E 77 00 00 00.
WireBytes MonthBytes(int month, int year, std::initializer_list<std::uint32_t> registers) {
    WireBytes out{static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(year)};
    for (const std::uint32_t r : registers) out = Join(out, LeBytes(r, 4));
    return out;
}

TEST_F(ReadCommandsTest, RegistersFollowTheRequestedMask) {
    sim::SimState state = sim::DefaultState();
    // Decimal values here come back as BCD, so 860915 is expected as 0x00860915. The eight add up
    // to 984403, which is the expected Sum although only two registers are requested.
    state.Registers = {860915, 2, 123456, 4, 5, 6, 7, 8};
    StartOpen(state);
    TCounterReadings r;
    // The marker shows which registers the command leaves alone; zeros could not be told from
    // cleared ones.
    r.Cntr.fill(0xDEAD);
    // Mask 0x05 has bits 0 and 2 set, so the answer carries registers 0 and 2, followed by the sum
    // that 0x01 asks for.
    ASSERT_TRUE(Commands().ReadCounterReadings(target, 0x05, 0x01, r));
    EXPECT_EQ(Sent(Cmd::ReadCounterReadings), BytesOf("05 01"));
    EXPECT_EQ(r.Status1, 0x05);
    EXPECT_EQ(r.Status2, 0x01);
    EXPECT_EQ(r.Cntr[0], 0x00860915u);
    EXPECT_EQ(r.Cntr[2], 0x00123456u);
    EXPECT_EQ(r.Sum, 0x00984403u) << "the sum of all eight registers";
    for (const int untouched : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(r.Cntr[untouched], 0xDEADu) << untouched;
    EXPECT_DOUBLE_EQ(GetBCDValueDW(r.Cntr[0]), 8609.15);

    // An answer claiming other tariffs is still read by the mask that was asked for.
    AnswerNext(Cmd::ReadCounterReadings, BytesOf("FF 01 11 00 00 00 33 00 00 00 99 00 00 00"));
    // The queued answer states mask FF but holds three values. Read by the requested 0x05 they go
    // to Cntr[0], Cntr[2] and Sum; read by FF, 0x33 would land in Cntr[1], which still holds the
    // marker from the first part.
    ASSERT_TRUE(Commands().ReadCounterReadings(target, 0x05, 0x01, r));
    EXPECT_EQ(r.Status1, 0xFF);
    EXPECT_EQ(r.Cntr[0], 0x11u);
    EXPECT_EQ(r.Cntr[1], 0xDEADu);
    EXPECT_EQ(r.Cntr[2], 0x33u);
    EXPECT_EQ(r.Sum, 0x99u);
}

// A long period takes several requests: bit 7 of Status2 says that months remain, and the caller
// asks again from the month after the last one received.
TEST_F(ReadCommandsTest, MonthArchiveComesInPiecesWhileBit7IsSet) {
    sim::SimState state = sim::DefaultState();
    state.Months.clear();
    for (int m = 1; m <= 6; ++m) {
        sim::SimMonth month{14, m, {}};
        // Month and register can both be read off the value: month 1 holds 1001 to 1008, whose sum
        // is 8 * 1000 + 36 = 8036.
        for (int i = 0; i < 8; ++i) month.Cntr[i] = static_cast<std::uint32_t>(m * 1000 + i + 1);
        state.Months.push_back(month);
    }
    StartOpen(state);
    TCounterReadingsMonths r;
    Byte month2 = 12, year2 = 14;
    ASSERT_TRUE(Commands().ReadCounterReadingsPrevMonths(target, 0x0F, 0x01, 1, 14, month2, year2, r));
    EXPECT_EQ(Sent(Cmd::ReadCounterReadingsPrevMonths), BytesOf("0F 01 01 0E 0C 0E"));
    EXPECT_EQ(r.Status1, 0x0F);
    EXPECT_EQ(r.Status2, 0x81) << "more months remain";
    ASSERT_EQ(r.Count, 4);
    // In a month entry Status1 and Status2 hold the month and the year, not masks as they do in
    // the answer's head.
    const TCounterReadings& first = r.Items[0];
    EXPECT_EQ(first.Status1, 1);
    EXPECT_EQ(first.Status2, 14);
    EXPECT_EQ(first.Cntr[0], 0x1001u);
    EXPECT_EQ(first.Cntr[3], 0x1004u);
    EXPECT_EQ(first.Cntr[4], 0u) << "tariffs outside the mask are 0";
    EXPECT_EQ(first.Sum, 0x8036u);

    // The first piece ended with month 4, so this one starts at 5 and brings months 5 and 6. Bit 7
    // is now clear, which ends the reading.
    ASSERT_TRUE(Commands().ReadCounterReadingsPrevMonths(target, 0x0F, 0x01, 5, 14, month2, year2, r));
    EXPECT_EQ(r.Status2, 0x01);
    ASSERT_EQ(r.Count, 2);
    EXPECT_EQ(r.Items[1].Status1, 6);
    EXPECT_EQ(month2, 12);
    EXPECT_EQ(year2, 14);
}

// Unlike a plain register reading, a month answer is cut up by the masks it states itself. Each
// call asks for 0xFF and 0x01, while the answers state smaller masks; an entry takes 2 bytes plus
// 4 for each tariff and 4 for the sum.
TEST_F(ReadCommandsTest, MonthEntriesAreSizedByTheAnsweredMasks) {
    // Four tariffs and a sum make 2 + 5 * 4 = 22 bytes, so three entries after the two mask bytes
    // give a data length of 68.
    const WireBytes full = MonthBytes(3, 14, {0x11, 0x22, 0x33, 0x44, 0x99});
    struct Case {
        const char* name;
        WireBytes answer;
        int count;
        Byte status2;
        Byte lastMonth;
        Cardinal lastCntr0, lastSum;
    } cases[] = {
        {"22-byte entries, length 68", Join(BytesOf("0F 81"), Repeat(full, 3)), 3, 0x81, 3, 0x11, 0x99},
        {"bare entries", Join(BytesOf("00 00"), Repeat(BytesOf("05 0E"), 3)), 3, 0x00, 5, 0, 0},
        {"51st entry dropped", Join(BytesOf("00 00"), Repeat(BytesOf("07 0E"), 51)), 50, 0x00, 7, 0, 0},
        {"partial entry ignored", Join(BytesOf("01 00"), Join(MonthBytes(8, 14, {0x77}), BytesOf("09 0E 01"))), 1, 0x00, 8,
         0x77, 0},
        {"data length 1", BytesOf("0F"), 0, 0, 0, 0, 0},
    };
    StartOpen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerNext(Cmd::ReadCounterReadingsPrevMonths, c.answer);
        TCounterReadingsMonths r;
        // Non-zero markers make sure that the zeros expected below, such as Cntr[7] outside the
        // answered mask, were written by the command and were not there before.
        r.Items.fill({0xEE, 0xEE, {1, 1, 1, 1, 1, 1, 1, 1}, 1});
        Byte month2 = 12, year2 = 14;
        ASSERT_TRUE(Commands().ReadCounterReadingsPrevMonths(target, 0xFF, 0x01, 1, 14, month2, year2, r));
        EXPECT_EQ(r.Count, c.count);
        EXPECT_EQ(r.Status2, c.status2);
        // Without entries there is no last one, and the index below would be -1.
        if (c.count == 0) continue;
        const TCounterReadings& last = r.Items[c.count - 1];
        EXPECT_EQ(last.Status1, c.lastMonth);
        EXPECT_EQ(last.Cntr[0], c.lastCntr0);
        EXPECT_EQ(last.Cntr[7], 0u);
        EXPECT_EQ(last.Sum, c.lastSum);
    }
}

// The start is rounded down to a half hour before it is sent, and the meter has values only for a
// limited number of past days. Dates are counted from today so that they stay inside or outside
// that window whenever the test runs.
TEST_F(ReadCommandsTest, HalfHoursStartOnTheHalfHourOfTheLast64Days) {
    StartOpen();
    const TDateTime day = DateOf(Now()) - 10;
    DateTimeParts p;
    ASSERT_TRUE(DecodeDateTime(day, p));
    const auto y = static_cast<std::uint8_t>(p.year - 2000), m = static_cast<std::uint8_t>(p.month),
               d = static_cast<std::uint8_t>(p.day);
    // One second before the half hour must still give 14:00, while 14.5 / 24 of a day is 14:30
    // itself.
    TDateTime justBefore = 0;
    ASSERT_TRUE(TryEncodeTime(14, 29, 59, 0, justBefore));
    struct Case {
        TDateTime dt;
        std::uint8_t minute;
    } starts[] = {{day + justBefore, 0}, {day + 14.5 / 24, 30}};
    for (const Case& c : starts) {
        TCounterReadings30Mins r;
        ASSERT_TRUE(Commands().ReadCounterReadingsPrev30Mins(target, c.dt, 48, r));
        // The request is minute, hour, year, month, day and number of slices; 48 slices cover 24
        // hours.
        EXPECT_EQ(Sent(Cmd::ReadCounterReadingsPrev30Mins), (WireBytes{c.minute, 14, y, m, d, 48}));
        EXPECT_EQ(r.Min, c.minute);
        EXPECT_EQ(r.Hour, 14);
        EXPECT_EQ(r.Day, d);
        ASSERT_EQ(r.Count, 48);
        for (int i = 0; i < r.Count; ++i) EXPECT_NE(r.Items[i], 0xFFFF) << "slice " << i;
    }
    // The first start lies 70 days back, beyond the 64 days, and the second is tomorrow. Neither
    // is an error: the answer has all 48 slices, each marked 0xFFFF for no data.
    for (const TDateTime outside : {day - 60, DateOf(Now()) + 1}) {
        TCounterReadings30Mins r;
        ASSERT_TRUE(Commands().ReadCounterReadingsPrev30Mins(target, outside, 48, r));
        ASSERT_EQ(r.Count, 48);
        for (int i = 0; i < r.Count; ++i) EXPECT_EQ(r.Items[i], 0xFFFF) << "slice " << i;
    }
}

// Five bytes of start time and one two-byte value make 7, the shortest answer with anything to
// read. At 6 bytes the start is complete, yet it is not taken over either; only Count is reset.
TEST_F(ReadCommandsTest, HalfHourAnswersShorterThanSevenBytesHoldNoValues) {
    StartOpen();
    TCounterReadings30Mins r;
    r.Min = r.Hour = r.Day = 99;
    r.Count = 5;
    AnswerNext(Cmd::ReadCounterReadingsPrev30Mins, BytesOf("1E 0E 0E 03 0A 01"));
    ASSERT_TRUE(Commands().ReadCounterReadingsPrev30Mins(target, EncodeDate(2014, 3, 10), 48, r));
    EXPECT_EQ(r.Count, 0);
    EXPECT_EQ(r.Min, 99) << "start fields left as they were";

    // The number of slices follows from the length: (101 - 5) / 2 = 48. The start comes from the
    // answer too, 14:30 here, although the request was for midnight.
    AnswerNext(Cmd::ReadCounterReadingsPrev30Mins, Join(BytesOf("1E 0E 0E 03 0A"), Repeat(BytesOf("34 12"), 48)));
    ASSERT_TRUE(Commands().ReadCounterReadingsPrev30Mins(target, EncodeDate(2014, 3, 10), 48, r));
    EXPECT_EQ(r.Count, 48) << "data length 101";
    EXPECT_EQ(r.Min, 30);
    EXPECT_EQ(r.Day, 10);
    EXPECT_EQ(r.Items[47], 0x1234);
}

// The log is read in pages: the answer stops at the last whole record that fits, and a later start
// time fetches the rest.
TEST_F(ReadCommandsTest, EventLogAnswersPagesOfWholeRecordsOfThePeriod) {
    sim::SimState state = sim::DefaultState();
    state.Events.clear();
    const TDateTime t0 = EncodeDateTime(2014, 3, 10, 12, 0, 0);
    for (int k = 0; k < 30; ++k) {
        // Events 10 and 11 alternate at one-minute steps, so the filter by event number is tested
        // as well. The first data byte is k, which tells later which record was received.
        state.Events.push_back({10, ConvertDateTime(t0 + k / 1440.0), {static_cast<std::uint8_t>(k), 0, 0, 0}});
        state.Events.push_back({11, ConvertDateTime(t0 + k / 1440.0), {}});
    }
    StartOpen(state);
    const TDateTime from = t0 - 1, to = t0 + 1;
    TCounterEventLog log;
    ASSERT_TRUE(Commands().ReadCounterEventLog(target, 10, from, to, log));
    EXPECT_EQ(Sent(Cmd::ReadCounterEventLog), Join(Join(BytesOf("0A"), LeBytes(ConvertDateTime(from), 4)), LeBytes(ConvertDateTime(to), 4)));
    EXPECT_EQ(log.Event, 10);
    EXPECT_EQ(log.RecSize, 9);
    // A record is 9 bytes: event number, four bytes of time and four of data. 22 * 9 = 198 fits in
    // 200 bytes, 23 * 9 = 207 does not.
    ASSERT_EQ(log.DataSize, 22 * 9) << "as many whole records as fit 200 bytes";
    EXPECT_EQ(WireBytes(log.Data.begin(), log.Data.begin() + 6), Join(Join(BytesOf("0A"), LeBytes(ConvertDateTime(t0), 4)), BytesOf("00")));
    EXPECT_EQ(log.Data[21 * 9 + 5], 21);

    // The next page starts one second after record 21, the last one received, so it is not
    // repeated; records 22 to 29 make 8.
    ASSERT_TRUE(Commands().ReadCounterEventLog(target, 10, t0 + 21 / 1440.0 + 1 / 86400.0, to, log));
    ASSERT_EQ(log.DataSize, 8 * 9);
    EXPECT_EQ(log.Data[5], 22);

    // The marker shows that an empty period sets DataSize to 0. The last twelve hours before `to`
    // hold no events, since the final one is at 12:29 on the first day.
    log.DataSize = 7;
    ASSERT_TRUE(Commands().ReadCounterEventLog(target, 10, to - 0.5, to, log));
    EXPECT_EQ(log.DataSize, 0) << "data length 3: header only";
    EXPECT_EQ(log.Event, 10);
    EXPECT_EQ(log.RecSize, 9);
}

TEST_F(ReadCommandsTest, ClockStateConstantsAndLimitsFromTheirPositions) {
    sim::SimState state = sim::DefaultState();
    sim::SetMeterClock(state, EncodeDateTime(2014, 3, 10, 12, 0, 0));
    // Two single flags and a value in the field that starts at bit 21: the command must hand over
    // the whole word without taking it apart.
    state.StateBits = StateBit::SingleTariff | StateBit::RelayDisconnected | 2u << 21;
    state.LoadPwr = 1111;
    state.Voltage = 2222;
    state.RemPwrLimit = 3333;
    state.RemRelay = 4444;
    state.RemTimeOff = 5555;
    // Every field has bytes of its own, so a wrong offset or byte order changes the result.
    // const_clock uses only its low 48 bits, as it travels in six bytes.
    state.Metro = {0x0000FFFF00000001, 0x0102, 0x0304, 0x05060708, 0x090A0B0C, 0x0D0E, 0x0F101112,
                   {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    state.LimPwr = 1000;
    state.LimEng = 50;
    state.TimeOff = 3;
    state.FineTarif = 7;
    StartOpen(state);

    TCounterDateTime clock;
    ASSERT_TRUE(Commands().ReadCounterDateTime(target, clock));
    EXPECT_EQ(Sent(Cmd::ReadCounterDateTime), WireBytes{});
    EXPECT_EQ(clock.Year, 14);
    EXPECT_EQ(clock.Month, 3);
    EXPECT_EQ(clock.Day, 10);
    EXPECT_EQ(clock.Hour, 12);
    EXPECT_EQ(clock.DOW, 0) << "a Monday";

    Cardinal bits = 0;
    Word load = 0, voltage = 0, remPwr = 0, remRelay = 0, remOff = 0;
    ASSERT_TRUE(Commands().ReadCounterState(target, bits, load, voltage, remPwr, remRelay, remOff));
    EXPECT_EQ(bits, state.StateBits);
    // The five words differ from one another, so two fields read in swapped order would fail here.
    EXPECT_THAT((std::vector<int>{load, voltage, remPwr, remRelay, remOff}), ElementsAre(1111, 2222, 3333, 4444, 5555));

    TCounterMetroConsts c;
    ASSERT_TRUE(Commands().ReadCounterMetroConsts(target, c));
    EXPECT_EQ(c.const_clock, 0x0000FFFF00000001);
    EXPECT_EQ(c.c_PHASECORR1, 0x0102);
    EXPECT_EQ(c.c_GAINCORR1, 0x0304);
    EXPECT_EQ(c.c_POFFSET1, 0x05060708u);
    EXPECT_EQ(c.c_STARTCURR, 0x090A0B0Cu);
    EXPECT_EQ(c.c_CORRCOMP, 0x0D0E);
    EXPECT_EQ(c.kv1_10_2power32, 0x0F101112u);
    EXPECT_EQ(c.ClockCalibDT, (std::array<Byte, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(c.MetroCalibDT, (std::array<Byte, 6>{7, 8, 9, 10, 11, 12}));

    Word limPwr = 0, limEng = 0, timeOff = 0;
    Byte fine = 0;
    ASSERT_TRUE(Commands().ReadCounterVars(target, limPwr, limEng, timeOff, fine));
    EXPECT_THAT((std::vector<int>{limPwr, limEng, timeOff, fine}), ElementsAre(1000, 50, 3, 7));
}

// The meter may answer with fewer years than asked for. year1 and year2 go in as the wanted range
// and come out as the answered one, which also sets the number of entries.
TEST_F(ReadCommandsTest, SummerWinterTableTakesTheAnsweredYears) {
    StartOpen();
    const sim::SimState state = MeterState();
    TCounterSummerWinterDates sw;
    Byte year1 = 12, year2 = 50;
    ASSERT_TRUE(Commands().ReadCounterSummerWinterDates(target, year1, year2, sw));
    EXPECT_EQ(Sent(Cmd::ReadCounterSummerWinterDates), BytesOf("0C 32"));
    EXPECT_EQ(year1, 13);
    EXPECT_EQ(year2, 30);
    // Years 13 to 30 inclusive: 30 - 13 + 1 = 18 entries, so index 17 is year 30.
    ASSERT_EQ(sw.Count, 18);
    EXPECT_EQ(sw.Items[17].Year, 30);
    EXPECT_EQ(sw.Items[17].Winter, state.SummerWinter.at(30).Winter);

    struct Case {
        const char* name;
        WireBytes answer;
        int count;
    } cases[] = {
        {"years 13 to 15", Join(BytesOf("0D 0F"), BytesOf("62 0C 65 A8 62 8C 65 A8 01 0C 02 A8")), 3},
        {"last before first", BytesOf("0F 0D"), 0},
        {"more than 50 years", Join(BytesOf("00 63"), BytesOf("00*400")), 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerNext(Cmd::ReadCounterSummerWinterDates, c.answer);
        // A successful read overwrites both years, so they are set again before each case.
        year1 = 12;
        year2 = 50;
        ASSERT_TRUE(Commands().ReadCounterSummerWinterDates(target, year1, year2, sw));
        EXPECT_EQ(sw.Count, c.count);
    }
    // Relies on the last case, whose years start at 0: of its 100 years only the first 50 are
    // kept, and index 49 is year 49.
    EXPECT_EQ(sw.Items[49].Year, 49);
    AnswerNext(Cmd::ReadCounterSummerWinterDates, cases[0].answer);
    ASSERT_TRUE(Commands().ReadCounterSummerWinterDates(target, year1, year2, sw));
    EXPECT_EQ(sw.Items[1].Year, 14);
    // Each year takes four bytes, summer then winter, low byte first: the second group 62 8C 65 A8
    // gives Summer 0x8C62.
    EXPECT_EQ(sw.Items[1].Summer, 0x8C62);
    EXPECT_EQ(sw.Items[2].Winter, 0xA802);
}

TEST_F(ReadCommandsTest, AFailedReadResetsItsCountsAndKeepsTheRest) {
    constexpr std::uint16_t Absent = 0x0400;
    for (const std::uint8_t code : {0x03, 0x04, 0x05, 0x06, 0x07, 0x0B}) Fault(code, 0, sim::FaultKind::ErrorCode, Absent);
    StartOpen();

    TCounterReadings readings{7, 7, {5, 5, 5, 5, 5, 5, 5, 5}, 5};
    EXPECT_FALSE(OneTry([&] { return Commands().ReadCounterReadings(target, 0xFF, 0x01, readings); }));
    // Both are unsigned bytes, so their sum is 0 only when each of them is 0. The registers and
    // Sum keep their old 5.
    EXPECT_EQ(readings.Status1 + readings.Status2, 0);
    EXPECT_EQ(readings.Sum, 5u);

    TCounterReadingsMonths months;
    months.Status1 = months.Status2 = 7;
    months.Count = 7;
    Byte month2 = 12, year2 = 14;
    EXPECT_FALSE(OneTry([&] { return Commands().ReadCounterReadingsPrevMonths(target, 0xFF, 0x01, 1, 14, month2, year2, months); }));
    EXPECT_EQ(months.Status1 + months.Status2 + months.Count, 0);

    TCounterReadings30Mins mins;
    mins.Count = 7;
    mins.Hour = 7;
    EXPECT_FALSE(OneTry([&] { return Commands().ReadCounterReadingsPrev30Mins(target, EncodeDate(2014, 3, 10), 48, mins); }));
    EXPECT_EQ(mins.Count, 0);
    EXPECT_EQ(mins.Hour, 7);

    TCounterEventLog log;
    log.Status = log.Event = log.RecSize = 7;
    log.DataSize = 7;
    EXPECT_FALSE(OneTry([&] { return Commands().ReadCounterEventLog(target, 1, EncodeDate(2014, 3, 1), EncodeDate(2014, 3, 10), log); }));
    EXPECT_EQ(log.Status + log.Event + log.RecSize + log.DataSize, 0);

    // The clock has no count or status to reset, so a failed read leaves it as it was.
    TCounterDateTime clock{7, 7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(OneTry([&] { return Commands().ReadCounterDateTime(target, clock); }));
    EXPECT_EQ(clock.Hour, 7);

    TCounterSummerWinterDates sw;
    sw.Count = 7;
    Byte year1 = 12;
    year2 = 50;
    EXPECT_FALSE(OneTry([&] { return Commands().ReadCounterSummerWinterDates(target, year1, year2, sw); }));
    EXPECT_EQ(sw.Count, 0);
    // The years are replaced only by an answer; after a failure the caller still has the range it
    // asked for.
    EXPECT_EQ(year1, 12);

    const std::string absent = "error: Запрошенная информация отсутствует";
    // Each failed command shows exactly two boxes, first the reason given by the meter and then
    // the name of the command, in the order of the calls above.
    EXPECT_THAT(ui.Boxes(),
                ElementsAre(absent, "error: Ошибка команды \"Считать показания счетчиков электроэнергии\"", absent,
                            "error: Ошибка команды \"Считать показания счетчиков электроэнергии для предыдущих месяцев\"",
                            absent, "error: Ошибка команды \"Считать 30-мин. срезы электроэнергии для пред. 64 суток\"",
                            absent, "error: Ошибка команды \"Считать событие из журнала событий\"", absent,
                            "error: Ошибка команды \"Считать показания часов/календаря\"", absent,
                            "error: Ошибка команды \"Считать даты перехода на летнее/зимнее время\""));
}

}  // namespace
}  // namespace lumenor::test
