// schedule-read and schedule-write against lumenor-sim, as processes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "CliFixture.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;

// Sends schedule template files through the command line to a simulated meter and back.
// VariedTemplate builds a file by hand; the other source is a file the meter itself was read into.
// Results are judged by exit status, stderr, the text listing and the state the simulator saves,
// which is read only after sim.Stop(). Refusals are checked from both sides: status 2 with the
// exact message, and an empty exchange log with the meter's holidays unchanged.
class CliScheduleTest : public CliFixture {};

// The simulator starts with holidays 1.1, 7.1 and 8.3 and counts 4 tariffs.
TEST_F(CliScheduleTest, ReadSavesATemplateAndWriteSendsOneBack) {
    SimProcess sim({"--save", dir.File("after.ini")});
    const ProcessResult read = Cli(sim.Device(), {"schedule-read", dir.File("read.dat")});
    ASSERT_EQ(read.ExitCode, 0) << read.Err;
    std::string text = ReadFile(dir.File("read.dat"));
    EXPECT_THAT(text, HasSubstr("[Primary]\r\nValid=0\r\n"));
    EXPECT_THAT(text, HasSubstr("CelebCount=3\r\n"));
    // The line ending belongs to the search text, so a day that merely begins with 7 cannot match.
    // Only the second holiday's day changes, from 7.1 to 9.1, and the rest of the file goes back
    // as it was read.
    const std::string second = "CDay2=7\r\n";
    const auto at = text.find(second);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, second.size(), "CDay2=9\r\n");
    WriteFile(dir.File("edited.dat"), text);

    // Without --yes the question counts as answered no. That ends with status 1, unlike a refused
    // file, which ends with 2.
    const ProcessResult declined = Cli(sim.Device(), {"schedule-write", dir.File("edited.dat")});
    EXPECT_EQ(declined.ExitCode, 1);
    EXPECT_EQ(declined.Err, "question: Счетчик учитывает 4 тарифа, тарифы 5...8 будут учитываться по тарифу 4. "
                            "Продолжить? -> no\n");

    const ProcessResult written = Cli(sim.Device(), {"--yes", "schedule-write", dir.File("edited.dat")});
    EXPECT_EQ(written.ExitCode, 0) << written.Err;
    EXPECT_EQ(sim.Stop(), 0);
    // A holiday is kept as day + 32 * month: 1.1 gives 33, 9.1 gives 41 and 8.3 gives 104. The
    // unedited 7.1 would have left 39 in second place.
    EXPECT_THAT(ReadFile(dir.File("after.ini")), HasSubstr("CelebDates=33 41 104 65535 "));
}

// A template of three holidays and months of their own, as a hand would write it.
std::string VariedTemplate() {
    std::string t = "[Version]\r\nCounter=LUMENOR\r\nVersion=1\r\n\r\n[Primary]\r\nValid=0\r\n\r\n[TariffList]\r\n";
    // Appends one day's zone list to t: the count first, then hour, minute and tariff of each
    // zone, numbered from 1. For holiday 2 this gives CZoneCount2=2, CZone2_Hour1=0,
    // CZone2_Min1=0, CZone2_Tarif1=2, then CZone2_Hour2=12 and so on.
    auto zones = [&t](const std::string& prefix, const std::string& countKey, int n,
                      std::vector<std::array<int, 3>> list) {
        t += countKey + std::to_string(n) + "=" + std::to_string(list.size()) + "\r\n";
        for (std::size_t j = 0; j < list.size(); ++j) {
            const std::string k = std::to_string(j + 1);
            t += prefix + std::to_string(n) + "_Hour" + k + "=" + std::to_string(list[j][0]) + "\r\n";
            t += prefix + std::to_string(n) + "_Min" + k + "=" + std::to_string(list[j][1]) + "\r\n";
            t += prefix + std::to_string(n) + "_Tarif" + k + "=" + std::to_string(list[j][2]) + "\r\n";
        }
    };
    const int days[3][2] = {{1, 1}, {9, 5}, {4, 11}};
    t += "CelebCount=3\r\n";
    for (int i = 1; i <= 3; ++i) {
        t += "CDay" + std::to_string(i) + "=" + std::to_string(days[i - 1][0]) + "\r\n";
        t += "CMonth" + std::to_string(i) + "=" + std::to_string(days[i - 1][1]) + "\r\n";
        zones("CZone", "CZoneCount", i, {{0, 0, i}, {12, 30, i + 1}});
    }
    t += "SeasonCount=12\r\n";
    for (int m = 1; m <= 12; ++m) {
        t += "SMonth" + std::to_string(m) + "=" + std::to_string(m) + "\r\n";
        // Values depend on the month, so that swapped months or day types show up in the listing.
        // The third working-day zone runs from 9:30 in January to 20:30 in December and so stays
        // between 7:00 and 23:00; the Saturday tariff m % 4 + 1 stays within 1 to 4.
        zones("SWeek", "SWeekCount", m, {{0, 0, 1}, {7, 0, 2}, {m + 8, 30, 3}, {23, 0, 1}});
        zones("SSat", "SSatCount", m, {{0, 0, m % 4 + 1}});
        zones("SSun", "SSunCount", m, {{0, 0, 4}, {m, 0, 1}});
    }
    return t + "Valid1=0\r\n";
}

TEST_F(CliScheduleTest, WrittenScheduleReadsBackTheSame) {
    // One simulator serves both commands, because the schedule that was written lives in its
    // state.
    SimProcess sim;
    WriteFile(dir.File("varied.dat"), VariedTemplate());
    const ProcessResult written = Cli(sim.Device(), {"--yes", "schedule-write", dir.File("varied.dat")});
    ASSERT_EQ(written.ExitCode, 0) << written.Err;
    const ProcessResult read = Cli(sim.Device(), {"schedule-read", dir.File("back.dat"), "--text"});
    ASSERT_EQ(read.ExitCode, 0) << read.Err;

    std::string expected = "01 января\t00:00 Т1  12:30 Т2\n09 мая\t00:00 Т2  12:30 Т3\n04 ноября\t00:00 Т3  12:30 Т4\n";
    const char* names[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                           "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    // Pads to two digits as the listing does: m + 8 is "09" for January and "10" for February.
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    for (int m = 1; m <= 12; ++m) {
        const std::string name = names[m - 1];
        expected += name + "\tРабочие дни\t00:00 Т1  07:00 Т2  " + two(m + 8) + ":30 Т3  23:00 Т1\n";
        expected += name + "\tСубботы\t00:00 Т" + std::to_string(m % 4 + 1) + "\n";
        expected += name + "\tВоскресенья\t00:00 Т4  " + two(m) + ":00 Т1\n";
    }
    EXPECT_EQ(read.Out, expected);
    EXPECT_THAT(ReadFile(dir.File("back.dat")), HasSubstr("CelebCount=3\r\nCDay1=1\r\nCMonth1=1\r\n"));
}

TEST_F(CliScheduleTest, WriteRefusesWhatItCannotSendWholeBeforeSending) {
    // The dates 1.4 to 21.4 are all valid and have no zones, so the count is what gets refused.
    // The file also ends without seasons, yet only the count is reported.
    std::string holidays21 = "[Version]\r\nCounter=LUMENOR\r\n[TariffList]\r\nCelebCount=21\r\n";
    for (int i = 1; i <= 21; ++i) {
        const std::string n = std::to_string(i);
        holidays21 += "CDay" + n + "=" + n + "\r\nCMonth" + n + "=4\r\nCZoneCount" + n + "=0\r\n";
    }
    // The cut falls just before SWeek3_Tarif2, after SWeekCount3 has promised four zones, so that
    // key is the first one missed. If the key's spelling in VariedTemplate changes, find returns
    // npos and the case would send the whole template.
    const std::string full = VariedTemplate();
    const struct {
        const char* name;
        std::string text;
        std::string err;
    } cases[] = {
        {"no template", "not a template\r\n", "error: Неверный файл шаблона\n"},
        {"more holidays than the meter keeps", holidays21,
         "error: В счетчик можно записать не более 20 праздничных дней\n"},
        {"cut short", full.substr(0, full.find("SWeek3_Tarif2")),
         "note: SWeek3_Tarif2: ключ отсутствует, файл неполный\nerror: Неверный файл шаблона\n"},
    };
    for (const auto& c : cases) {
        SimProcess sim({"--save", dir.File("after.ini")});
        WriteFile(dir.File("bad.dat"), c.text);
        // With --yes no unanswered question can be what stops the command.
        const ProcessResult r = Cli(sim.Device(), {"--yes", "schedule-write", dir.File("bad.dat")});
        EXPECT_EQ(r.ExitCode, 2) << c.name;
        EXPECT_EQ(r.Err, c.err) << c.name;
        EXPECT_EQ(ReadFile(dir.File("exchange.log")), "") << c.name << ": nothing sent";
        EXPECT_EQ(sim.Stop(), 0);
        // The simulator's own holidays 1.1, 7.1 and 8.3, untouched.
        EXPECT_THAT(ReadFile(dir.File("after.ini")), HasSubstr("CelebDates=33 39 104 65535 ")) << c.name;
    }
}

}  // namespace
}  // namespace lumenor::test
