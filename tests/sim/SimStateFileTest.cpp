// The simulated meter's state file: everything a write can change survives saving and loading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "SimMeter.h"
#include "base/IniFile.h"
#include "core/meter/CommandFixture.h"
#include "meter/Encodings.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;

// A state in which every kind of field differs from a default-constructed one.
sim::SimState ChangedState() {
    // Starting from the default state keeps its tables filled, so they go through the file
    // together with the changed fields.
    sim::SimState s = sim::DefaultState();
    s.SerialNumber = 1000001;
    s.GroupAddress = 0x0080;
    PasswordFromText("pässwö", s.Password2);  // bytes above 0x7F
    s.LimPwr = 1000;
    s.FineTarif = 7;
    s.StateBits = 0x01A00010;
    s.ClockOffsetMs = -123456789;
    s.SlicesSince = ConvertDateTime(EncodeDate(2014, 3, 10));
    s.SlicesPerAnswer = 20;
    // Needs more than 32 bits: cut to a 32-bit number it would come back as 1.
    s.Metro.const_clock = 0x0000FFFF00000001;
    s.Metro.MetroCalibDT = {1, 2, 3, 4, 5, 6};
    s.SummerWinter[40] = {0x8C62, 0xA865};
    s.HighConstMode = true;
    s.CelebDates[19] = 0x0181;
    s.CelebTarifs[19].fill(0x49);
    s.ReserveWorkTarifs[11].fill(0x12);
    // Added behind the default events, which makes it the last one; the round trip looks for it
    // with Events.back().
    s.Events.push_back({5, 0x373F7EFA, {1, 2, 3, 4}});
    return s;
}

TEST(SimStateFileTest, SavedStateLoadsBackWhole) {
    TempDir dir;
    const std::string first = dir.File("first.ini"), second = dir.File("second.ini");
    ASSERT_TRUE(sim::SaveState(first, ChangedState()));
    // Default-constructed, not DefaultState(), so whatever it holds after loading beyond the bare
    // defaults came from the file.
    sim::SimState loaded;
    std::string error;
    ASSERT_TRUE(sim::LoadState(first, loaded, error)) << error;
    ASSERT_TRUE(sim::SaveState(second, loaded));
    EXPECT_EQ(ReadFile(first), ReadFile(second)) << "a field saved but not loaded would differ here";
    // Comparing the two files cannot show a field that is never saved, as it would be missing from
    // both. These checks look at the loaded values themselves.
    EXPECT_EQ(loaded.Metro.const_clock, 0x0000FFFF00000001);
    EXPECT_EQ(loaded.ClockOffsetMs, -123456789);
    EXPECT_EQ(loaded.Events.back().Data[3], 4);
    EXPECT_EQ(loaded.Password2, ChangedState().Password2);
    EXPECT_EQ(loaded.Months.size(), sim::DefaultState().Months.size());
}

TEST(SimStateFileTest, HeldClockStandsStillAndIsSavedWhereItStands) {
    sim::SimState s = sim::DefaultState();
    sim::SetMeterClock(s, EncodeDateTime(2014, 3, 10, 12, 0, 0, 0));
    sim::HoldMeterClock(s);
    const TDateTime held = sim::MeterNow(s);
    // Long enough for a running clock to move on, so the exact comparison below holds only if the
    // clock really stands.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(sim::MeterNow(s), held);
    const TDateTime set = EncodeDateTime(2020, 1, 2, 3, 4, 5, 0);
    sim::SetMeterClock(s, set);
    // TDateTime counts in days, so 1.0 / MSecsPerDay is a tolerance of one millisecond.
    EXPECT_NEAR(sim::MeterNow(s), set, 1.0 / MSecsPerDay);

    TempDir dir;
    const std::string file = dir.File("held.ini");
    ASSERT_TRUE(sim::SaveState(file, s));
    sim::SimState loaded;
    std::string error;
    ASSERT_TRUE(sim::LoadState(file, loaded, error)) << error;
    // The hold itself is not kept in the file: the loaded clock starts at the held time and runs.
    // The second of tolerance below leaves room for the time between saving and reading.
    EXPECT_FALSE(loaded.ClockHeldAt);
    EXPECT_LT(std::abs(sim::MeterNow(loaded) - set), 1000.0 / MSecsPerDay) << "a reload goes on from the held time";
}

TEST(SimStateFileTest, MalformedTablesAreNamed) {
    // Each line stands alone under [Meter], and the error must name the key at fault. FF00 has 4
    // of the 36 digits; MonthCount=2 with only Month1 listed is reported as the missing Month2;
    // 31.02.2014 has the right form but is no date.
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"CelebTarif1=FF00", "CelebTarif1 needs 36 hexadecimal digits"},
        {"Registers=1 2 3", "Registers needs 8 numbers"},
        {"MonthCount=2\nMonth1=14 1 0 0 0 0 0 0 0 0", "Month2 is missing"},
        {"Password1=пароль", "Password1 cannot be a meter password"},
        {"Clock=31.02.2014 12:00:00", "Clock is not DD.MM.YYYY hh:nn:ss"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string file = dir.File("state.ini");
        ASSERT_TRUE(WriteFileAtomically(file, std::string("[Meter]\n") + c.line + "\n"));
        sim::SimState state;
        std::string error;
        EXPECT_FALSE(sim::LoadState(file, state, error));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

TEST(SimStateFileTest, FullArchiveKeyFillsTheArchivesAndListedRowsStillWin) {
    TempDir dir;
    WriteFile(dir.File("full.ini"), "[Meter]\r\nFullArchive=1\r\n");
    sim::SimState s = sim::DefaultState();
    std::string error;
    ASSERT_TRUE(sim::LoadState(dir.File("full.ini"), s, error)) << error;
    EXPECT_EQ(s.Months.size(), 50u);
    const auto sessions = std::count_if(s.Events.begin(), s.Events.end(), [](const sim::SimEvent& e) { return e.Type == 7; });
    EXPECT_EQ(sessions, 500);

    // Loaded over the same state, which still holds the 50 months of the first load. One month
    // afterwards shows that the listed rows replace both those and the ones FullArchive would fill
    // in.
    WriteFile(dir.File("full.ini"), "[Meter]\r\nFullArchive=1\r\nMonthCount=1\r\nMonth1=13 3 1 2 3 4 0 0 0 0\r\n");
    ASSERT_TRUE(sim::LoadState(dir.File("full.ini"), s, error)) << error;
    EXPECT_EQ(s.Months.size(), 1u);
}

// A spec is a command code, an optional colon and try number, then an equals sign and the faults,
// separated by commas. The code may be hexadecimal or decimal: 0x0B and 11 are the same command.
TEST(SimStateFileTest, FaultSpecCanGiveTheAnswerData) {
    std::uint8_t code = 0;
    int tryNumber = 0;
    std::vector<sim::Fault> faults;
    ASSERT_TRUE(sim::ParseFaultSpec("0x0B:2=data:0D0F", code, tryNumber, faults));
    EXPECT_EQ(code, 0x0B);
    EXPECT_EQ(tryNumber, 2);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].Kind, sim::FaultKind::Reply);
    EXPECT_EQ(faults[0].Data, BytesOf("0D 0F"));
    ASSERT_TRUE(sim::ParseFaultSpec("4=short,cut,more,replay,reverse", code, tryNumber, faults));
    // The vector still held the Reply fault from the spec before; five and not six shows that
    // parsing replaces the list instead of adding to it.
    ASSERT_EQ(faults.size(), 5u);
    EXPECT_EQ(faults[0].Kind, sim::FaultKind::Short);
    EXPECT_EQ(faults[1].Kind, sim::FaultKind::Cut);
    EXPECT_EQ(faults[2].Kind, sim::FaultKind::More);
    EXPECT_EQ(faults[3].Kind, sim::FaultKind::Replay);
    EXPECT_EQ(faults[4].Kind, sim::FaultKind::Reverse);
    // Three digits do not make whole bytes, and XY is not hexadecimal: both specs are refused.
    EXPECT_FALSE(sim::ParseFaultSpec("11=data:0D0", code, tryNumber, faults));
    EXPECT_FALSE(sim::ParseFaultSpec("11=data:XY", code, tryNumber, faults));
}

class SimStateWriteTest : public CommandFixture {};

TEST_F(SimStateWriteTest, AWriteIsVisibleInTheSavedState) {
    StartOpen();
    ASSERT_TRUE(Commands().WriteCounterVars(target, 1000, 50, 3, 4));
    // Entry 2 of the table, counted from 1: it is saved as CelebTarif2 but sits at index 1 of
    // CelebDates. Tariff 1 is stored as 0, so a day filled with 1 is saved as 36 zeros.
    TCounterCelebTarif tariffOne{2, {}};
    tariffOne.Celeb.fill(1);
    ASSERT_TRUE(Commands().WriteCounterCelebTarif(target, EncodeHolidayDate(7, 1), tariffOne));
    const std::string file = dir.File("saved.ini");
    ASSERT_TRUE(sim::SaveState(file, MeterState()));
    const std::string text = ReadFile(file);
    EXPECT_THAT(text, HasSubstr("LimPwr=1000"));
    EXPECT_THAT(text, HasSubstr("CelebTarif2=" + std::string(36, '0')));
    sim::SimState loaded;
    std::string error;
    ASSERT_TRUE(sim::LoadState(file, loaded, error)) << error;
    EXPECT_EQ(loaded.TimeOff, 3);
    // The date written with 7 and 1 is stored as 1 * 32 + 7 = 39, which is 0x0027.
    EXPECT_EQ(loaded.CelebDates[1], 0x0027);
}

}  // namespace
}  // namespace lumenor::test
