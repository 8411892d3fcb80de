// "Тарифное расписание" "Считать данные" / "Записать данные" against the simulated meter.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "meter/Encodings.h"
#include "tariff/Schedule.h"
#include "tariff/ScheduleTransfer.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

using Zones = std::vector<std::array<int, 3>>;  // hour, minute, tariff

// Copies only the first Count entries, so stale items beyond the count cannot affect a comparison.
// The bytes are widened to int, which makes a failed expectation print them as numbers rather than
// characters.
Zones ZonesOf(const TZoneList& list) {
    Zones z;
    for (int i = 0; i < list.Count; ++i) {
        const TZoneItem& item = list.Zone[static_cast<std::size_t>(i)];
        z.push_back({item.Hour, item.Min, item.Tarif});
    }
    return z;
}

// Appends through Count, so an empty argument gives a list with Count 0, the tests' form of a day
// without zones. The caller must stay within the list's capacity and pass values that fit a byte.
TZoneList ZoneList(const Zones& zones) {
    TZoneList list;
    for (const auto& [h, m, t] : zones)
        list.Zone[static_cast<std::size_t>(list.Count++)] = {static_cast<Byte>(h), static_cast<Byte>(m), static_cast<Byte>(t)};
    return list;
}

// Takes the slot at CelebCount and grows the list by one. Idx keeps whatever the slot held, so a
// test that depends on it sets it afterwards.
void AddCeleb(TTariffList& t, int day, int month, const Zones& zones) {
    TCelebItem& c = t.Celeb[static_cast<std::size_t>(t.CelebCount++)];
    c.Day = static_cast<Byte>(day), c.Month = static_cast<Byte>(month);
    c.Zones = ZoneList(zones);
}

class ScheduleTransferTest : public SimFixture {
protected:
    TTariffList& Schedule() { return session->Records->TariffList; }
    // Returns a copy made under the meter's lock, so a test can examine one consistent state
    // without holding up the simulator.
    sim::SimState MeterState() {
        std::lock_guard<std::mutex> guard(simulator->MeterLock());
        return simulator->Meter().State();
    }
    int Requests(std::uint8_t code) {
        std::lock_guard<std::mutex> guard(simulator->MeterLock());
        return simulator->Meter().RequestCount(code);
    }
    // Keeps the order of the recorded events but drops everything that is not a progress text.
    // rfind with position 0 is a starts-with test, and substr(6) removes the six characters of the
    // prefix.
    std::vector<std::string> Waits() const {
        std::vector<std::string> w;
        for (const auto& e : ui.Events)
            if (e.rfind("wait: ", 0) == 0) w.push_back(e.substr(6));
        return w;
    }
    bool Waited(const std::string& text) const {
        const auto w = Waits();
        return std::find(w.begin(), w.end(), text) != w.end();
    }
};

// The simulator starts with holidays 1.1, 7.1, 8.3 (tariff 2 all day) and every month working days
// and Saturdays 07:00-23:00 tariff 1, otherwise tariff 2.
TEST_F(ScheduleTransferTest, ReadFillsTheScheduleFromTheMeterTables) {
    StartSim(sim::DefaultState(), false);
    InitTariffList(Schedule());
    bool redrawn = false;
    ASSERT_TRUE(ReadBtn5Click(*session, [&] { redrawn = true; }));
    EXPECT_TRUE(redrawn);
    const TTariffList& t = Schedule();
    EXPECT_TRUE(t.Valid1 && t.Valid2 && t.Valid3);
    ASSERT_EQ(t.CelebCount, 3);
    EXPECT_EQ(t.Celeb[1].Day, 7);
    EXPECT_EQ(t.Celeb[1].Month, 1);
    // Idx counts from 1, so the holiday at list index 2 carries 3.
    EXPECT_EQ(t.Celeb[2].Idx, 3);
    EXPECT_EQ(ZonesOf(t.Celeb[2].Zones), (Zones{{0, 0, 2}}));
    // A day list begins at 00:00, so one 07:00-23:00 period of tariff 1 takes three zones: tariff
    // 2 until 07:00, tariff 1 until 23:00, then tariff 2 again.
    const Zones twoZones{{0, 0, 2}, {7, 0, 1}, {23, 0, 2}};
    for (const TSeasonItem& s : t.Season) {
        EXPECT_EQ(ZonesOf(s.Work), twoZones);
        EXPECT_EQ(ZonesOf(s.Sat), twoZones);
        EXPECT_EQ(ZonesOf(s.Sun), (Zones{{0, 0, 2}}));
    }
    EXPECT_TRUE(Waited("Считать тарифное расписание, даты праздничных дней..."));
    EXPECT_TRUE(Waited("Считать тариф. расписание, тарифы праздничных дней (20)..."));
    EXPECT_TRUE(Waited("Считать тариф. расписание, тарифы будних дней (12)..."));
    EXPECT_EQ(Waits().back(), "Закрыть счетчик...");
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ScheduleTransferTest, EmptyHolidaySlotsLeaveAnEmptyListButMonthsAreRebuilt) {
    sim::SimState state = sim::DefaultState();
    // 0xFFFF in a date slot means that no holiday is stored there.
    state.CelebDates.fill(0xFFFF);
    StartSim(state, false);
    InitTariffList(Schedule());
    // This local holiday must disappear: a count of 0 then shows that the read replaced the list,
    // not that it was empty from the start.
    AddCeleb(Schedule(), 1, 5, {{0, 0, 3}});
    ASSERT_TRUE(ReadBtn5Click(*session));
    EXPECT_EQ(Schedule().CelebCount, 0);
    EXPECT_EQ(ZonesOf(Schedule().Season[0].Sun), (Zones{{0, 0, 2}}));
}

// A table that does not arrive stops the read; the lists are rebuilt only from a complete read.
TEST_F(ScheduleTransferTest, ReadFailingAtMonthFiveKeepsTheListsAndTheFlagsSoFar) {
    Fault(Cmd::ReadCounterWorkTarif, 5, sim::FaultKind::Silent);
    StartSim(sim::DefaultState(), false);
    // With a single try per request the count checked below is exact: months 1 to 5 give 5
    // requests, while a retry of the silent month would raise it.
    session->Settings.MaxTries = 1;
    session->Settings.MaxTimeout = 100;
    InitTariffList(Schedule());
    AddCeleb(Schedule(), 1, 5, {{0, 0, 3}});
    bool redrawn = false;
    EXPECT_FALSE(ReadBtn5Click(*session, [&] { redrawn = true; }));
    const TTariffList& t = Schedule();
    EXPECT_FALSE(redrawn);
    // The flags are set although the read failed, so Valid3 alone does not prove that all twelve
    // months arrived.
    EXPECT_TRUE(t.Valid1 && t.Valid2 && t.Valid3);
    // The raw month tables are stored as they arrive: index 3 already holds month 4, while index
    // 4, the silent month, still has 0. The holiday and season lists checked next are untouched.
    EXPECT_EQ(t.WTarifs[3].Month, 4);
    EXPECT_EQ(t.WTarifs[4].Month, 0);
    ASSERT_EQ(t.CelebCount, 1);
    EXPECT_EQ(t.Celeb[0].Month, 5);
    EXPECT_EQ(ZonesOf(t.Season[0].Work), (Zones{{0, 0, 1}}));
    EXPECT_EQ(Requests(Cmd::ReadCounterWorkTarif), 5);
    EXPECT_EQ(Requests(Cmd::CloseCounter), 0);
}

// The meter's holidays are replaced by the list, numbered by list position, and its reserve
// month table is emptied.
TEST_F(ScheduleTransferTest, WriteReplacesTheMeterTables) {
    sim::SimState state = sim::DefaultState();
    state.StateBits = StateBit::EightTariffs;
    // Starts one reserve month away from 0xFF, so the check at the end cannot pass on a table that
    // was never written.
    state.ReserveWorkTarifs[3].fill(0x00);
    StartSim(state, false);
    InitTariffList(Schedule());
    AddCeleb(Schedule(), 9, 5, {{0, 0, 3}, {12, 0, 8}});
    AddCeleb(Schedule(), 7, 1, {});
    Schedule().Celeb[1].Idx = 7;  // read from slot 7 earlier: written as holiday 2
    Schedule().Season[2].Sat = ZoneList({{0, 0, 1}, {8, 30, 5}});
    const TTariffList before = Schedule();
    bool redrawn = false;
    ASSERT_TRUE(WriteBtn5Click(*session, [&] { redrawn = true; }));
    EXPECT_TRUE(redrawn);

    const sim::SimState m = MeterState();
    EXPECT_EQ(m.CelebDates[0], EncodeHolidayDate(9, 5));
    EXPECT_EQ(m.CelebDates[1], EncodeHolidayDate(7, 1));
    EXPECT_EQ(m.CelebDates[2], 0xFFFF);  // the simulator's third holiday was cleared
    // A day is 48 half-hour slots, so 12:00 is slot 24: the first 24 slots get tariff 3 and the
    // other 24 get tariff 8. Packed at three bits a slot, the 48 slots take 144 bits, which is 18
    // bytes.
    TariffSlots expected{};
    std::fill(expected.begin(), expected.begin() + 24, Byte{3});
    std::fill(expected.begin() + 24, expected.end(), Byte{8});
    EXPECT_EQ(m.CelebTarifs[0], PackTariffSlots(expected));
    // A holiday with no zones is written as tariff 1 for the whole day.
    expected.fill(1);
    EXPECT_EQ(m.CelebTarifs[1], PackTariffSlots(expected));
    // Reuses the slots just filled with tariff 1. The change at 08:30 falls on slot 8 * 2 + 1 =
    // 17, and tariff 5 runs from there to midnight.
    std::fill(expected.begin() + 17, expected.end(), Byte{5});
    // A month's record holds 18-byte day tables one after another, working days first, so the
    // Saturday table starts at byte 18. Index 2 is March, matching Season[2] above.
    const std::span<const std::uint8_t, 18> march(m.WorkTarifs[2].data() + 18, 18);  // Saturdays
    EXPECT_EQ(UnpackTariffSlots(march), expected);
    for (const auto& month : m.ReserveWorkTarifs)
        EXPECT_TRUE(std::all_of(month.begin(), month.end(), [](auto b) { return b == 0xFF; }));
    EXPECT_EQ(Requests(Cmd::WriteCounterWorkTarif), 12);
    // One request is enough to empty the reserve table for all its months, unlike the main table,
    // which takes one request per month.
    EXPECT_EQ(Requests(Cmd::WriteCounterReserveWorkTarif), 1);
    EXPECT_EQ(Schedule().Celeb[1].Idx, before.Celeb[1].Idx);  // writing leaves the schedule alone
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(Waits().back(), "Закрыть счетчик...");
}

// The meter has 20 holiday slots: a schedule with more is refused before anything is sent, so the
// meter keeps its holidays instead of being left with them cleared and half rewritten.
TEST_F(ScheduleTransferTest, MoreHolidaysThanTheMeterKeepsAreRefusedBeforeSending) {
    sim::SimState state = sim::DefaultState();
    state.StateBits = StateBit::EightTariffs;
    StartSim(state, false);
    const auto datesBefore = MeterState().CelebDates;
    InitTariffList(Schedule());
    // Days 1 to 21 of April make one holiday more than the meter has slots for.
    for (int day = 1; day <= 21; ++day) AddCeleb(Schedule(), day, 4, {{0, 0, 2}});
    bool redrawn = false;
    EXPECT_FALSE(WriteBtn5Click(*session, [&] { redrawn = true; }));
    EXPECT_FALSE(redrawn);
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{"error: " + std::string(TooManyCelebsMessage)});
    EXPECT_EQ(Requests(Cmd::WriteCounterClearAllCelebs), 0);
    EXPECT_EQ(Requests(Cmd::WriteCounterCelebTarif), 0);
    EXPECT_EQ(MeterState().CelebDates, datesBefore);

    Schedule().CelebCount = 20;  // as many as the meter keeps: written whole
    ui.Events.clear();
    EXPECT_TRUE(WriteBtn5Click(*session, [&] { redrawn = true; }));
    // The refused attempt sent none of these requests, so the 20 counted here belong to this write
    // alone.
    EXPECT_EQ(Requests(Cmd::WriteCounterCelebTarif), 20);
    EXPECT_EQ(MeterState().CelebDates[19], EncodeHolidayDate(20, 4));
}

// One meter state word and the question the write must ask because of it.
struct CountCase {
    std::uint32_t StateBits;
    const char* Question;  // empty: none asked
};

// WithParamInterface adds the parameter to the existing fixture, so the schedule and meter helpers
// stay usable in the parameterised test.
class TariffCountQuestionTest : public ScheduleTransferTest, public ::testing::WithParamInterface<CountCase> {};

// Answered No, nothing follows the state read: no clear-all, no closing, no redraw.
TEST_P(TariffCountQuestionTest, AsksBeforeWritingUnlessEightTariffs) {
    sim::SimState state = sim::DefaultState();
    state.StateBits = GetParam().StateBits;
    StartSim(state, false);
    InitTariffList(Schedule());
    bool redrawn = false;
    const bool written = !!WriteBtn5Click(*session, [&] { redrawn = true; });
    const std::string question = GetParam().Question;
    if (question.empty()) {
        EXPECT_TRUE(written);
        EXPECT_TRUE(ui.Boxes().empty());
        // Without holidays: the clear-all, twelve months and the reserve record, in that order.
        std::vector<std::string> steps{"Проверить счетчик...", "Открыть доступ к счетчику...",
                                       "Считать состояние счетчика...", "Удалить все праздничные дни..."};
        steps.insert(steps.end(), 12, "Записать тариф. расписание, месячные тарифы...");
        steps.insert(steps.end(), {"Записать резерв. тариф. расписание, месячные тарифы...", "Закрыть счетчик..."});
        EXPECT_EQ(Waits(), steps);
        EXPECT_EQ(Requests(Cmd::WriteCounterCelebTarif), 0);
        EXPECT_TRUE(redrawn);
        return;
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(redrawn);
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{"question: " + question + " -> no"});
    EXPECT_EQ(Requests(Cmd::WriteCounterClearAllCelebs), 0);
    EXPECT_EQ(Requests(Cmd::CloseCounter), 0);
    EXPECT_EQ(MeterState().CelebDates[0], EncodeHolidayDate(1, 1));
}

// The first case sets both bits to show that the single-tariff question is asked even when the
// meter counts eight tariffs. With neither bit set the four-tariff question appears, and
// EightTariffs alone asks nothing.
INSTANTIATE_TEST_SUITE_P(
    StateWords, TariffCountQuestionTest,
    ::testing::Values(CountCase{StateBit::SingleTariff | StateBit::EightTariffs,
                                "Счетчик работает в однотарифном режиме,\r\n"
                                "тарифное расписание не будет действовать. Продолжить?"},
                      CountCase{0, "Счетчик учитывает 4 тарифа, тарифы 5...8\r\nбудут учитываться по тарифу 4. Продолжить?"},
                      CountCase{StateBit::EightTariffs, ""}));

// What goes to the meter comes back as written, zone lists normalised to begin at 00:00.
TEST_F(ScheduleTransferTest, WrittenScheduleReadsBack) {
    sim::SimState state = sim::DefaultState();
    state.StateBits = StateBit::EightTariffs;
    StartSim(state, false);
    InitTariffList(Schedule());
    // The first zone starts at 06:00 on purpose. The meter stores a tariff for every half hour, so
    // the time before it takes the same tariff and the list comes back starting with {0, 0, 4}.
    AddCeleb(Schedule(), 31, 12, {{6, 0, 4}, {18, 30, 7}});
    AddCeleb(Schedule(), 2, 2, {});
    Schedule().Season[11].Work = ZoneList({{0, 0, 1}, {9, 0, 2}, {21, 30, 3}});
    ASSERT_TRUE(WriteBtn5Click(*session));
    ASSERT_TRUE(ReadBtn5Click(*session));
    const TTariffList& t = Schedule();
    ASSERT_EQ(t.CelebCount, 2);
    EXPECT_EQ(t.Celeb[0].Day, 31);
    EXPECT_EQ(ZonesOf(t.Celeb[0].Zones), (Zones{{0, 0, 4}, {18, 30, 7}}));
    EXPECT_EQ(ZonesOf(t.Celeb[1].Zones), (Zones{{0, 0, 1}}));
    EXPECT_EQ(ZonesOf(t.Season[11].Work), (Zones{{0, 0, 1}, {9, 0, 2}, {21, 30, 3}}));
    EXPECT_EQ(ZonesOf(t.Season[11].Sun), (Zones{{0, 0, 1}}));
}

}  // namespace
}  // namespace lumenor::test
