// The month and slice loops: continuation, limits and the ends of reading.
#include "ArchiveFixture.h"
#include "pages/ArchivePage.h"
#include "pages/ArchiveReading.h"
#include "pages/ReadingNotice.h"

namespace lumenor::test {
namespace {

constexpr std::uint8_t Months = Cmd::ReadCounterReadingsPrevMonths;
constexpr std::uint8_t Slices = Cmd::ReadCounterReadingsPrev30Mins;

// An answer of month records carrying tariffs 1 ... 4 and the sum; more sets bit 7.
Bytes MonthAnswer(std::vector<std::pair<int, int>> monthYears, bool more) {
    Bytes d{0x0F, static_cast<std::uint8_t>(more ? 0x81 : 0x01)};
    for (auto [month, year] : monthYears) {
        d.push_back(static_cast<std::uint8_t>(month));
        d.push_back(static_cast<std::uint8_t>(year));
        for (int r = 0; r < 5; ++r) PutLe(d, 0x00001250u * static_cast<std::uint32_t>(r + 1), 4);
    }
    return d;
}

class MonthArchive : public ArchiveFixture {
protected:
    bool Read(Byte lastMonth, Byte lastYear, bool includeLast) {
        return Run([&](OperationContext& c) { return ReadMonthArchive(c, arch, 1, 12, lastMonth, lastYear, includeLast); });
    }
    // Month and year asked for by each request.
    std::vector<std::pair<int, int>> Asked() {
        std::vector<std::pair<int, int>> asked;
        for (const Bytes& r : Requests(Months)) asked.emplace_back(r[2], r[3]);
        return asked;
    }
    TArchiveData arch;
};

TEST_F(MonthArchive, AnswerWithoutMoreEndsAfterOneRequest) {
    std::vector<std::pair<int, int>> fourteen;
    for (int i = 0; i < 14; ++i) fourteen.emplace_back(i % 12 + 1, 12 + i / 12);
    Reply(Months, 0, MonthAnswer(fourteen, false));
    StartSim(sim::DefaultState(), false);
    ASSERT_TRUE(Read(12, 26, false));
    EXPECT_EQ(arch.Months.Count, 14);
    EXPECT_TRUE(arch.Valid1);
    EXPECT_EQ(Asked().size(), 1u);
    const Bytes first = Requests(Months)[0];
    EXPECT_EQ(first, (Bytes{0xFF, 0x01, 1, 12, 12, 26}));  // all tariffs and the sum, up to the last month
}

TEST_F(MonthArchive, ContinuesFromTheMonthAfterTheLastRecordUntilTheLastMonth) {
    // Each answer: the two months from the one asked for, always with more to come.
    Reply(Months, 1, MonthAnswer({{11, 12}, {12, 12}}, true));
    Reply(Months, 2, MonthAnswer({{1, 13}, {2, 13}}, true));
    Reply(Months, 3, MonthAnswer({{3, 13}, {4, 13}}, true));
    StartSim(sim::DefaultState(), false);
    ASSERT_TRUE(Read(5, 13, false));
    // December is followed by January of the next year; May 2013 is not asked for on its own.
    EXPECT_EQ(Asked(), (std::vector<std::pair<int, int>>{{1, 12}, {1, 13}, {3, 13}}));
    EXPECT_EQ(arch.Months.Count, 6);
}

TEST_F(MonthArchive, IncludingTheLastMonthAsksForItToo) {
    Reply(Months, 1, MonthAnswer({{3, 13}, {4, 13}}, true));
    Reply(Months, 2, MonthAnswer({{5, 13}}, false));
    StartSim(sim::DefaultState(), false);
    ASSERT_TRUE(Read(5, 13, true));
    EXPECT_EQ(Asked(), (std::vector<std::pair<int, int>>{{1, 12}, {5, 13}}));
    EXPECT_EQ(arch.Months.Count, 3);
}

TEST_F(MonthArchive, MeterRepeatingItselfDoesNotKeepTheLoopGoing) {
    Reply(Months, 0, MonthAnswer({{1, 12}}, true));
    StartSim(sim::DefaultState(), false);
    ASSERT_TRUE(Read(12, 26, false));
    EXPECT_EQ(Asked(), (std::vector<std::pair<int, int>>{{1, 12}, {2, 12}}));
    EXPECT_EQ(arch.Months.Count, 1) << "the repeated month is not stored twice";
    EXPECT_EQ(ui.Notes, std::vector<std::string>{NoNewRecordsNotice});
}

TEST_F(MonthArchive, EmptyAnswerLeavesTheArchiveInvalid) {
    Reply(Months, 0, {0xFF, 0x01});
    StartSim(sim::DefaultState(), false);
    ASSERT_TRUE(Read(12, 26, false));
    EXPECT_FALSE(arch.Valid1);
    EXPECT_EQ(arch.Months.Count, 0);
}

TEST_F(MonthArchive, FullMeterGivesFiftyMonthsAndDropsTheRest) {
    sim::SimState state = sim::DefaultState();
    sim::FillFullArchive(state, Now());
    // Ten more months before the fifty the meter keeps: sixty in all, of which fifty are stored.
    for (int k = 0; k < 10; ++k) {
        sim::SimMonth m = state.Months.front();
        const int index = m.Year * 12 + m.Month - 2;
        state.Months.insert(state.Months.begin(), {index / 12, index % 12 + 1, {}});
    }
    StartSim(state, false);
    DateTimeParts now;
    DecodeDateTime(Now(), now);
    ASSERT_TRUE(Read(static_cast<Byte>(now.month), static_cast<Byte>(now.year - 2000), false));
    EXPECT_EQ(arch.Months.Count, TCounterReadingsMonths::Capacity);
    // The fifty oldest are kept, in archive order.
    EXPECT_EQ(arch.Months.Items[0].Status1, state.Months[0].Month);
    EXPECT_EQ(arch.Months.Items[49].Status1, state.Months[49].Month);
    EXPECT_EQ(Requests(Months).size(), 15u);  // four months an answer, sixty months
}

class SliceArchive : public ArchiveFixture {
protected:
    TDateTime Day() const { return DateOf(Now()) - 3; }
    bool Read(Byte count = 48) {
        return Run([&](OperationContext& c) { return ReadSliceArchive(c, arch, Day() + 0.3, Day() + 1, count); });
    }
    std::vector<std::string> AskedTimes() {
        std::vector<std::string> asked;
        for (const Bytes& r : Requests(Slices))
            asked.push_back(std::to_string(r[1]) + ":" + std::to_string(r[0]) + "/" + std::to_string(r[5]));
        return asked;
    }
    void ExpectWholeDay() {
        ASSERT_EQ(arch.MinCount, 48);
        EXPECT_TRUE(arch.Valid2);
        for (int i = 0; i < 48; ++i) EXPECT_DOUBLE_EQ(arch.Mins[i].DT, Day() + i / 48.0) << i;
    }
    TArchiveData arch;
};

TEST_F(SliceArchive, WholeDayFromOneAnswer) {
    StartSim(sim::DefaultState(), false);
    ASSERT_TRUE(Read());
    ExpectWholeDay();
    EXPECT_EQ(AskedTimes(), (std::vector<std::string>{"0:0/48"}));
}

TEST_F(SliceArchive, AnswersOfTwentyAreAskedOnFromWhereTheyEnded) {
    sim::SimState state = sim::DefaultState();
    state.SlicesPerAnswer = 20;
    StartSim(state, false);
    ASSERT_TRUE(Read());
    ExpectWholeDay();
    EXPECT_EQ(AskedTimes(), (std::vector<std::string>{"0:0/48", "10:0/48", "20:0/48"}));
}

TEST_F(SliceArchive, AnswerStartingBeforeTheTimeAskedEndsTheReading) {
    // Always the same twenty half hours from 00:00, whatever is asked.
    sim::SimState state = sim::DefaultState();
    DateTimeParts p;
    DecodeDateTime(DateOf(Now()) - 3, p);
    Bytes d{0, 0, static_cast<std::uint8_t>(p.year - 2000), static_cast<std::uint8_t>(p.month),
            static_cast<std::uint8_t>(p.day)};
    for (int i = 0; i < 20; ++i) PutLe(d, 100, 2);
    Reply(Slices, 0, d);
    StartSim(state, false);
    ASSERT_TRUE(Read());
    EXPECT_EQ(AskedTimes().size(), 2u);
    EXPECT_EQ(arch.MinCount, 20) << "the repeated half hours are not stored twice";
    EXPECT_EQ(ui.Notes, std::vector<std::string>{NoNewRecordsNotice});
}

TEST_F(SliceArchive, SlicesPastTheEndOfTheDayAreNotStored) {
    sim::SimState state = sim::DefaultState();
    StartSim(state, false);
    ASSERT_TRUE(Run([&](OperationContext& c) { return ReadSliceArchive(c, arch, Day(), Day() + 0.5, 48); }));
    EXPECT_EQ(arch.MinCount, 24);
    EXPECT_EQ(arch.Mins[23].DT, Day() + 23 / 48.0);
}

// Ten days hold 480 half hours, the table 100: the third day's request fills it and the reading
// ends there instead of asking on for slices it has no room for.
TEST_F(SliceArchive, LongRangeStopsOnceTheTableIsFull) {
    StartSim(sim::DefaultState(), false);
    ASSERT_TRUE(Run([&](OperationContext& c) { return ReadSliceArchive(c, arch, Day() - 9, Day() + 1, 48); }));
    ASSERT_EQ(arch.MinCount, 100);
    EXPECT_DOUBLE_EQ(arch.Mins[99].DT, Day() - 9 + 99 / 48.0);
    EXPECT_EQ(Requests(Slices).size(), 3u);
    EXPECT_EQ(ui.Notes, std::vector<std::string>{SliceTableFullNotice});
}

TEST_F(SliceArchive, RangeOfExactlyOneHundredHalfHoursEndsWithoutANote) {
    StartSim(sim::DefaultState(), false);
    ASSERT_TRUE(Run([&](OperationContext& c) { return ReadSliceArchive(c, arch, Day() - 2, Day() - 2 + 100 / 48.0, 48); }));
    EXPECT_EQ(arch.MinCount, 100);
    EXPECT_TRUE(ui.Notes.empty());
}

TEST_F(SliceArchive, FailureKeepsWhatArrived) {
    sim::SimState state = sim::DefaultState();
    state.SlicesPerAnswer = 20;
    Fault(Slices, 2, sim::FaultKind::ErrorCode, 0x0008);
    StartSim(state, false);
    EXPECT_FALSE(Read());
    EXPECT_EQ(arch.MinCount, 20);
    EXPECT_TRUE(arch.Valid2);
}

// The page's read: the date check first, then both archives into ArchData and the refresh.
class ArchivePageRead : public ArchiveFixture {};

TEST_F(ArchivePageRead, NoDateSendsNothing) {
    StartSim(sim::DefaultState(), false);
    EXPECT_FALSE(ReadArchive(*session, 0.75));
    EXPECT_EQ(ui.Boxes(), (std::vector<std::string>{"error: Введите дату для суточных срезов"}));
    EXPECT_EQ(Requests(Cmd::CheckCounter).size(), 0u);
}

TEST_F(ArchivePageRead, ReadsMonthsUpToTheCurrentOneAndTheDayThenRefreshes) {
    StartSim(sim::DefaultState(), false);
    TArchiveData& a = session->Records->ArchData;
    a.MinCount = 7;  // from an earlier read
    bool refreshed = false;
    ASSERT_TRUE(ReadArchive(*session, DateOf(Now()) - 2 + 0.4, [&] { refreshed = true; }));
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(a.Months.Count, 15);  // the whole history of the meter
    EXPECT_EQ(a.MinCount, 48);
    const std::vector<ArchiveRow> rows = UpdatePage6Rows(a);
    ASSERT_EQ(rows.size(), 63u);
    EXPECT_EQ(ArchiveCellText(rows[15], ArchiveColumn::Time), "00:00:00");
    EXPECT_EQ(ArchiveCellText(rows[62], ArchiveColumn::Time), "23:30:00");
    EXPECT_EQ(Requests(Months)[0][2], 1);
    EXPECT_EQ(Requests(Months)[0][3], 12);
}

}  // namespace
}  // namespace lumenor::test
