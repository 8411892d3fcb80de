// A round's reads and values against the simulated meter: each choice's values, one access
// session per meter, and a meter that does not answer giving no values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/DateTime.h"
#include "batch/MeterRound.h"
#include "batch/RoundTable.h"
#include "link/CommandTable.h"
#include "meter/Encodings.h"
#include "support/RequestCodes.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

using ::testing::ElementsAre;

// Runs batches of one or two meters through the round operation and compares the texts left under
// each column name with what the simulated meter was set up to hold. Run passes one shared value
// map to the operation and copies it into rows as each meter finishes, so a fresh rows lines up by
// index with the returned results. Run appends to rows without clearing it, so a test that calls
// it repeatedly clears it first. The last test also reads the exchange log to count the commands
// sent.
constexpr std::uint32_t SimSerial = 3141592;
constexpr std::uint32_t NoMeter = 9999;

// The month two months before the current one: the simulated archive has it.
RoundChoices WithMonth(int back) {
    DateTimeParts now;
    DecodeDateTime(Now(), now);
    // Months are counted from year 0 so that going back can cross a year: January 2025 with back =
    // 2 gives 2025 * 12 + 0 - 2 = 24298, which splits into month 24298 % 12 + 1 = 11 and year
    // 24298 / 12 - 2000 = 24, November 2024.
    const int index = now.year * 12 + now.month - 1 - back;
    RoundChoices c{false, false, false, false, true};
    c.Month = static_cast<Byte>(index % 12 + 1);
    c.Year = static_cast<Byte>(index / 12 - 2000);
    return c;
}

RoundChoices Only(bool RoundChoices::*choice) {
    RoundChoices c{false, false, false, false, false};
    // The member pointer picks the one flag to set, so a single helper serves each choice; Month
    // and Year keep the defaults of RoundChoices.
    c.*choice = true;
    return c;
}

class MeterRoundTest : public SimFixture {
protected:
    void SetUp() override { Restart(); }
    // With the faults given since.
    void Restart() {
        TearDown();
        sim::SimState state = sim::DefaultState();
        state.ClockOffsetMs = 90'000;  // the meter is a minute and a half ahead
        state.StateBits = StateBit::CaseCoverOpen | StateBit::BatteryLow | StateBit::RelayDisconnected;
        StartSim(state, false);
        session->Settings.MaxTries = 1;
        session->Settings.MaxTimeout = 300;
    }
    std::vector<MeterResult> Run(const RoundChoices& choices, std::vector<std::uint32_t> serials = {SimSerial}) {
        std::vector<MeterResult> results;
        BatchEvents events;
        events.Finished = [&](const MeterResult& r) {
            results.push_back(r);
            rows.push_back(values);
        };
        RunBatch(*session, serials, RoundOperation(choices, values), events);
        return results;
    }
    static std::set<std::string> Names(const std::vector<RoundColumn>& columns) {
        std::set<std::string> names;
        for (const RoundColumn& c : columns) names.insert(c.Name);
        return names;
    }

    RoundValues values;
    std::vector<RoundValues> rows;
};

TEST_F(MeterRoundTest, EachChoiceGivesItsValuesUnderItsColumns) {
    RoundChoices monthGone = Only(&RoundChoices::MonthEnd);
    monthGone.Year = 12, monthGone.Month = 1;  // long before the meter's archive begins
    const RoundChoices none{false, false, false, false, false};
    const struct {
        const char* Name;
        RoundChoices Choices;
        RoundValues Expected;          // exact texts
        std::set<std::string> Absent;  // columns the meter gives no value for
    } cases[] = {
        {"identification", Only(&RoundChoices::Identification),
         {{"serial_number", "3141592"}, {"system_number", "25425792"}, {"group_address", "258"},
          {"production_date", "2014-02-28"}, {"hardware_version", "0102"}, {"firmware_version", "0210"}}, {}},
        {"energy", Only(&RoundChoices::Energy),
         {{"energy_t1", "10609.15"}, {"energy_t2", "6120.77"}, {"energy_t5", "0.00"}, {"energy_sum", "22960.04"}}, {}},
        {"state", Only(&RoundChoices::State),
         {{"state_flags", "реле отключено, крышка корпуса снята, батарейка разряжена"}}, {}},
        {"month end", WithMonth(2), {{"month_end_t1", "10078.71"}, {"month_end_t2", "5814.75"}}, {}},
        {"month not in the archive", monthGone, {}, Names(RoundColumns(monthGone))},
        {"nothing chosen: the meter is only checked", none, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        rows.clear();
        ASSERT_THAT(Run(c.Choices), ElementsAre(MeterResult{0, SimSerial, true, MeterFailure::None, ""}));
        const RoundValues& got = rows.front();
        const std::set<std::string> columns = Names(RoundColumns(c.Choices));
        for (const auto& [name, text] : got) EXPECT_TRUE(columns.count(name)) << name << " has no column";
        for (const std::string& name : columns) EXPECT_EQ(got.count(name), c.Absent.count(name) ? 0u : 1u) << name;
        for (const auto& [name, text] : c.Expected) EXPECT_EQ(got.count(name) ? got.at(name) : "(none)", text) << name;
    }
}

TEST_F(MeterRoundTest, ClockAndItsOffsetFromTheComputersClock) {
    ASSERT_TRUE(Run(Only(&RoundChoices::Clock)).front().Read);
    const RoundValues& got = rows.front();
    EXPECT_NEAR(std::stoi(got.at("clock_offset_s")), 90, 1);
    TDateTime meter = 0;
    DateTimeParts p;
    ASSERT_EQ(std::sscanf(got.at("meter_time").c_str(), "%d-%d-%dT%d:%d:%d", &p.year, &p.month, &p.day, &p.hour,
                          &p.minute, &p.second), 6) << got.at("meter_time");
    ASSERT_TRUE(TryEncodeDateTime(p, meter));
    EXPECT_NEAR((meter - Now()) * 86400, 90, 2);
}

TEST_F(MeterRoundTest, EveryChoiceInOneAccessSessionAndAMissingMeterGivesNoValues) {
    const RoundChoices all{true, true, true, true, true, WithMonth(2).Month, WithMonth(2).Year};
    const std::vector<MeterResult> results = Run(all, {SimSerial, NoMeter});
    EXPECT_THAT(results, ElementsAre(MeterResult{0, SimSerial, true, MeterFailure::None, ""},
                                     MeterResult{1, NoMeter, false, MeterFailure::NoAnswer, ""}));
    EXPECT_EQ(rows.at(0).size(), RoundColumns(all).size());
    EXPECT_TRUE(rows.at(1).empty()) << "no value of the first meter stays with the second";
    const std::vector<int> codes = RequestCodesOf(Log());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), Cmd::OpenCounter), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), Cmd::CloseCounter), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), Cmd::ReadCounterIds), 1);
}

// Every energy value, month-end registers included, has two decimals, so a column of them reads as
// numbers of one kind.
TEST_F(MeterRoundTest, EveryEnergyValueHasTwoDecimals) {
    RoundChoices c = WithMonth(2);
    c.Energy = true;
    ASSERT_TRUE(Run(c).front().Read);
    for (const RoundColumn& column : RoundColumns(c)) {
        const std::string& text = rows.front().at(column.Name);
        ASSERT_GT(text.size(), 3u) << column.Name;
        EXPECT_EQ(text.find('.'), text.size() - 3) << column.Name << " " << text;
    }
    EXPECT_EQ(rows.front().at("month_end_t5"), "0.00");
}

// The table's rows: one per meter in the list's order, the meters a stop left out included; a clock
// that holds no possible time leaves its cells empty and says so in the status.
TEST_F(MeterRoundTest, TheTableSaysWhereTheMetersClockHoldsNoPossibleTime) {
    // 12:00:00 on the 10th of a thirteenth month.
    faults.emplace_back(Cmd::ReadCounterDateTime, 0, sim::Fault{sim::FaultKind::Reply, 0, {0, 0, 12, 14, 13, 10, 1}});
    Restart();
    std::vector<RoundRow> table;
    BatchEvents events;
    events.Finished = [&](const MeterResult& r) {
        if (r.Serial == NoMeter) ui.SetCancelled(true);  // a "Прервать" once the second meter has ended
    };
    const MeterList list{{SimSerial, NoMeter, 1234}, {}};
    RunRound(*session, list, Only(&RoundChoices::Clock), events, [&](const RoundRow& row) { table.push_back(row); });
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].Status, "Считан (время счетчика недопустимо)");
    EXPECT_EQ(table[0].Values.count("meter_time") + table[0].Values.count("clock_offset_s"), 0u);
    EXPECT_EQ(table[1].Status, "Нет ответа");
    EXPECT_EQ(table[2].Serial, 1234u);
    EXPECT_EQ(table[2].Status, "Не опрошен");
    EXPECT_EQ(RoundCsvText(RoundColumns(Only(&RoundChoices::Clock)), {table[0]}, CsvStyle::Rfc4180),
              "serial,status,meter_time,clock_offset_s\n3141592,Считан (время счетчика недопустимо),,\n");
}

// A well-framed answer cut to half its data lacks the values its command is for: the meter is not
// read, whichever of its reads it was.
TEST_F(MeterRoundTest, AShortAnswerLeavesTheMeterUnread) {
    const struct {
        const char* Name;
        std::uint8_t Code;
        bool RoundChoices::*Choice;
    } cases[] = {
        {"identification", Cmd::ReadCounterIds, &RoundChoices::Identification},
        {"clock", Cmd::ReadCounterDateTime, &RoundChoices::Clock},
        {"registers", Cmd::ReadCounterReadings, &RoundChoices::Energy},
        {"state", Cmd::ReadCounterState, &RoundChoices::State},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        faults.clear();
        Fault(c.Code, 0, sim::FaultKind::Short);
        Restart();
        rows.clear();
        EXPECT_THAT(Run(Only(c.Choice)), ElementsAre(MeterResult{0, SimSerial, false, MeterFailure::NoAnswer, ""}));
        EXPECT_TRUE(rows.front().empty());
    }
}

}  // namespace
}  // namespace lumenor::test
