// The event loop: what it stores, where it asks on from, and that it always ends.
#include "ArchiveFixture.h"
#include "meter/Encodings.h"
#include "pages/EventLogPage.h"
#include "pages/EventLogReading.h"
#include "pages/ReadingNotice.h"

namespace lumenor::test {
namespace {

constexpr std::uint8_t Events = Cmd::ReadCounterEventLog;

// One record of size `size`: type byte, packed stamp, then data bytes 0xA0, 0xA1, ...
Bytes Record(std::uint32_t stamp, int size, std::uint8_t type = 10) {
    // The size counts the five header bytes, so 9 leaves four data bytes. A size below 5 still
    // yields the whole header.
    Bytes r{type};
    PutLe(r, stamp, 4);
    for (int i = 5; i < size; ++i) r.push_back(static_cast<std::uint8_t>(0xA0 + i - 5));
    return r;
}

// The records are appended as they are, without checking them against recSize, so a test can build
// answers whose block does not match the size they declare.
Bytes Answer(std::uint8_t recSize, const std::vector<Bytes>& records, std::uint8_t type = 10) {
    Bytes d{0, type, recSize};
    for (const Bytes& r : records) d.insert(d.end(), r.begin(), r.end());
    return d;
}

// Runs the event loop directly on its own record. The period is read when Read is called, so a
// test may change from and to beforehand.
class EventLoop : public ArchiveFixture {
protected:
    bool Read(Byte type = 10) {
        return Run([&](OperationContext& c) { return ReadEventLog(c, reg, type, from, to); });
    }
    // The start of the period each request asked from, as packed time stamps.
    std::vector<std::uint32_t> Starts() {
        std::vector<std::uint32_t> starts;
        // Byte 0 of a request is the event type; the start follows in bytes 1 to 4, lowest byte
        // first.
        for (const Bytes& r : Requests(Events))
            starts.push_back(static_cast<std::uint32_t>(r[1] | r[2] << 8 | r[3] << 16 | r[4] << 24));
        return starts;
    }
    TDateTime from = EncodeDateTime(2014, 3, 3, 12, 0, 0);
    TDateTime to = EncodeDateTime(2014, 3, 10, 12, 0, 0);
    TRegistryData reg;
};

// A time in March 2014 as the packed stamp the meter uses.
std::uint32_t At(int day, int hour, int minute, int second) {
    return ConvertDateTime(EncodeDateTime(2014, 3, day, hour, minute, second));
}

TEST_F(EventLoop, RecordsAreStoredAndTheNextRequestStartsASecondAfterTheNewest) {
    // The newest record stands in the middle. Going on from the last one, of 4 March, would fetch
    // the other two again, so the next start must come from the largest stamp.
    Reply(Events, 1, Answer(9, {Record(At(5, 8, 0, 0), 9), Record(At(7, 9, 30, 15), 9), Record(At(4, 1, 2, 3), 9)}));
    // An answer without records ends the loop.
    Reply(Events, 2, Answer(9, {}));
    StartSim(sim::DefaultState(), false);
    ASSERT_TRUE(Read());
    EXPECT_TRUE(reg.Valid);
    EXPECT_EQ(reg.RegType, 10);
    ASSERT_EQ(reg.Count, 3);
    EXPECT_EQ(reg.Items[1].DT, At(7, 9, 30, 15));
    EXPECT_EQ(reg.Items[1].DataSize, 4);
    EXPECT_EQ(EventSpecHex(reg.Items[1]), " A0 A1 A2 A3");
    EXPECT_EQ(Starts(), (std::vector<std::uint32_t>{At(3, 12, 0, 0), At(7, 9, 30, 16)}));
    EXPECT_EQ(Requests(Events)[0][0], 10);
    EXPECT_EQ(Requests(Events)[0].size(), 9u);
}

TEST_F(EventLoop, NewestAtTheEndOfThePeriodEndsTheReading) {
    // The newest stamp equals the end of the period, so a start one second later would lie past it
    // and no second request goes out.
    Reply(Events, 0, Answer(9, {Record(At(10, 12, 0, 0), 9)}));
    StartSim(sim::DefaultState(), false);
    ASSERT_TRUE(Read());
    EXPECT_EQ(Starts().size(), 1u);
    EXPECT_EQ(reg.Count, 1);
}

// Answers that would otherwise be asked for again and again without end.
struct EndCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    Bytes answer;   // every request gets it
    int stored;
    std::size_t requests;
};

class EventLoopEnds : public EventLoop, public ::testing::WithParamInterface<EndCase> {};

// Running out of progress is a normal ending: the read succeeds, the log is valid even with
// nothing stored, and the user gets a single note.
TEST_P(EventLoopEnds, EndsAfterAnAnswerThatCannotMoveOn) {
    Reply(Events, 0, GetParam().answer);
    StartSim(sim::DefaultState(), false);
    ASSERT_TRUE(Read());
    EXPECT_TRUE(reg.Valid);
    EXPECT_EQ(reg.Count, GetParam().stored);
    EXPECT_EQ(Requests(Events).size(), GetParam().requests);
    EXPECT_EQ(ui.Notes, std::vector<std::string>{NoNewRecordsNotice});
}

// A record needs five bytes for type and stamp, so sizes of 4 and a block of 3 bytes store
// nothing. In the last case the second request starts at 08:00:01, and the record of 08:00:00 lies
// before that.
INSTANTIATE_TEST_SUITE_P(
    Answers, EventLoopEnds,
    ::testing::Values(
        EndCase{"RecordsOfFourBytes", Answer(4, {Bytes{10, 1, 2, 3}, Bytes{10, 4, 5, 6}}), 0, 1},
        EndCase{"BlockShorterThanARecordHeader", Answer(9, {Bytes{10, 1, 2}}), 0, 1},
        // Kept, shown without a time, but nothing to ask on from.
        EndCase{"InvalidTimeStamps", Answer(9, {Record(0xFFFFFFFF, 9), Record(0, 9)}), 2, 1},
        // The same record again: the second answer does not get past the start it was asked from,
        // and the record is not stored twice.
        EndCase{"SameRecordAgain", Answer(9, {Record(At(5, 8, 0, 0), 9)}), 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The first record has 30 - 5 = 25 data bytes, of which the entry takes 19. The second declares 30
// bytes but only 7 arrive, leaving 2 data bytes, and its stamp still sets the next start.
TEST_F(EventLoop, SpecificDataBeyondTheEntryIsCutAndAShortLastRecordKeepsWhatCame) {
    Bytes block = Record(At(5, 8, 0, 0), 30);
    const Bytes tail = Record(At(6, 8, 0, 0), 7);
    block.insert(block.end(), tail.begin(), tail.end());
    Reply(Events, 1, Answer(30, {block}));
    Reply(Events, 2, Answer(30, {}));
    StartSim(sim::DefaultState(), false);
    ASSERT_TRUE(Read());
    ASSERT_EQ(reg.Count, 2);
    EXPECT_EQ(reg.Items[0].DataSize, 19);
    EXPECT_EQ(reg.Items[1].DataSize, 2);
    EXPECT_EQ(Starts()[1], At(6, 8, 0, 1));
}

TEST_F(EventLoop, MoreThanFiveHundredEventsFillTheTableAndEnd) {
    sim::SimState state = sim::DefaultState();
    const TDateTime now = Now();
    sim::FillFullArchive(state, now);
    for (int i = 0; i < 40; ++i)  // forty more, in the last hour
        state.Events.push_back({sim::FullArchiveEventType, ConvertDateTime(now - (i + 1) / 86400.0 * 60), {}});
    StartSim(state, false);
    from = now - 365;
    to = now;
    ASSERT_TRUE(Read(sim::FullArchiveEventType));
    EXPECT_EQ(reg.Count, TRegistryData::Capacity);
    // After 22 answers 22 * 22 = 484 events are stored; the 23rd brings the total past 500 and
    // fills the table.
    EXPECT_EQ(Requests(Events).size(), 23u);  // 22 records of 9 bytes an answer
}

TEST_F(EventLoop, FullMeterOverAYearGivesItsFiveHundredEvents) {
    sim::SimState state = sim::DefaultState();
    const TDateTime now = Now();
    sim::FillFullArchive(state, now);
    StartSim(state, false);
    session->Records->RegistryData.Count = 3;  // from an earlier read
    // The page takes a position in the event list, one below the type number, and a period index,
    // where 0 is a year.
    ASSERT_TRUE(ReadEvents(*session, sim::FullArchiveEventType - 1, 0));
    TRegistryData& r = session->Records->RegistryData;
    EXPECT_EQ(r.Count, 500);
    const std::vector<EventRow> rows = UpdatePage8Rows(r);
    ASSERT_EQ(rows.size(), 500u);
    // Strictly falling stamps also show that no event was stored twice across the answers.
    for (std::size_t i = 1; i < rows.size(); ++i) ASSERT_GT(rows[i - 1].Packed, rows[i].Packed) << i;
}

// Entry 3 is given type 15, which is refused, as are the positions 14 and -1. Nothing may reach
// the user interface's event record before that check.
TEST_F(EventLoop, PageChecksTheTypeBeforeReachingForThePort) {
    StartSim(sim::DefaultState(), false);
    session->Records->RegistryList.Items[3].Event = 15;
    EXPECT_FALSE(ReadEvents(*session, 3, 2));
    EXPECT_FALSE(ReadEvents(*session, 14, 2));
    EXPECT_FALSE(ReadEvents(*session, -1, 2));
    EXPECT_TRUE(ui.Events.empty());
}

// The periods are fixed numbers of days, 365, 31, 7 and 1, not calendar steps: a month before 10
// March is 7 February. An index outside 0 to 3 falls back to one day.
TEST(EventPeriod, StartsAYearMonthWeekOrDayBeforeTheEnd) {
    const TDateTime end = EncodeDateTime(2014, 3, 10, 12, 0, 0);
    const std::pair<int, const char*> cases[] = {
        {0, "10.03.2013 12:00:00"}, {1, "07.02.2014 12:00:00"}, {2, "03.03.2014 12:00:00"},
        {3, "09.03.2014 12:00:00"}, {-1, "09.03.2014 12:00:00"}, {4, "09.03.2014 12:00:00"}};
    for (auto [index, text] : cases)
        EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss", EventPeriodStart(end, index)), text) << index;
}

}  // namespace
}  // namespace lumenor::test
