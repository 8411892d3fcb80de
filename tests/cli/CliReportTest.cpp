// report against lumenor-sim, as processes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "report/Cp1251.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class CliReportTest : public ::testing::Test {
protected:
    ProcessResult Cli(const std::string& device, std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", device, "--log", dir.File("exchange.log"), "--timeout", "1000"});
        return RunProgram(BuiltProgram("lumenor-cli"), args);
    }
    TempDir dir;
};

TEST_F(CliReportTest, WritesTheReportWithoutArchivesWhenNoOptionIsGiven) {
    SimProcess sim;
    const ProcessResult r = Cli(sim.Device(), {"report", dir.File("meter.txt")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err, "info: Файл отчета успешно сохранен.\n");
    const std::string text = ReadFile(dir.File("meter.txt"));
    EXPECT_THAT(text, StartsWith(Utf8ToCp1251("Идентификационные данные счетчика\r\nСерийный номер: \t3141592\r\n")));
    EXPECT_THAT(text, HasSubstr(Utf8ToCp1251("\r\nРабочие дни:\r\n00:00\t тариф 2\r\n07:00\t тариф 1\r\n")));
    EXPECT_THAT(text, Not(HasSubstr(Utf8ToCp1251("для пред. месяцев")))) << "no archive without its option";
}

// The simulated meter holds the last 15 months, the slices of 64 days and three events of each type.
TEST_F(CliReportTest, OptionsAddTheArchivesAndEventLogs) {
    SimProcess sim;
    const ProcessResult r = Cli(sim.Device(), {"report", dir.File("meter.txt"), "--events", "11,10", "01.01.2012",
                                               "01.01.2030", "--months", "01.2012", "12.2030", "--slices", "05.03.2013",
                                               "05.03.2013"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::string text = ReadFile(dir.File("meter.txt"));
    EXPECT_THAT(text, HasSubstr(Utf8ToCp1251("\r\n\r\nПоказания счетчиков электроэнергии для пред. месяцев\r\n")));
    EXPECT_THAT(text, HasSubstr(Utf8ToCp1251("\r\n05.03.2013 23:30:00\t Сумма: --\r\n\r\nЖурнал работы\r\n10. Отключение")))
        << "one day of slices ends at 23:30; the event types follow in list order";
    EXPECT_THAT(text, HasSubstr(Utf8ToCp1251("\r\n11. Включение нагрузки\r\n")));
}

TEST_F(CliReportTest, RefusesBadOptionsBeforeSending) {
    SimProcess sim;
    const struct {
        std::vector<std::string> Args;
        const char* Err;
    } cases[] = {
        {{"--months", "13.2013", "01.2014"}, "error: report takes --months MM.YYYY MM.YYYY (years 2012 to 2030)\n"},
        {{"--months", "01.2013"}, "error: report takes --months MM.YYYY MM.YYYY (years 2012 to 2030)\n"},
        {{"--events", "10,15", "01.03.2014", "10.03.2014"},
         "error: report takes --events T,T,... DD.MM.YYYY DD.MM.YYYY (types 1 to 14)\n"},
        {{"--slices", "10.03.2014", "09.03.2014"}, "error: Дата конца суточных срезов раньше даты начала\n"},
        {{"--events", "1", "10.03.2014", "09.03.2014"}, "error: Дата конца журнала событий раньше даты начала\n"},
        {{"--all"}, "error: report does not take --all\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"report", dir.File("meter.txt")};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const ProcessResult r = Cli(sim.Device(), args);
        EXPECT_EQ(r.ExitCode, 2) << c.Err;
        EXPECT_EQ(r.Err, c.Err);
    }
    EXPECT_EQ(ReadFile(dir.File("exchange.log")), "") << "nothing sent";
}

}  // namespace
}  // namespace lumenor::test
