// report against lumenor-sim, as processes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "report/Cp1251.h"
#include "CliFixture.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Runs the report command against a simulated meter and checks the text file it writes, along with
// its messages and exit status. The file is in code page 1251 with "\r\n" line ends, so expected
// text, written here in UTF-8, goes through Utf8ToCp1251 before it is compared. Archives and event
// logs are added by options, and the tests vary these and the meter's starting state. Refused
// options must leave the exchange log empty.
class CliReportTest : public CliFixture {};

TEST_F(CliReportTest, WritesTheReportWithoutArchivesWhenNoOptionIsGiven) {
    SimProcess sim;
    const ProcessResult r = Cli(sim.Device(), {"report", dir.File("meter.txt")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err, "info: Файл отчета успешно сохранен.\n");
    const std::string text = ReadFile(dir.File("meter.txt"));
    EXPECT_THAT(text, StartsWith(Utf8ToCp1251("Идентификационные данные счетчика\r\nСерийный номер: \t3141592\r\n")));
    EXPECT_THAT(text, HasSubstr(Utf8ToCp1251("\r\nРабочие дни:\r\n00:00\t тариф 2\r\n07:00\t тариф 1\r\n")));
    // These words belong to the headings of the monthly and half-hour archives, so one check
    // covers both.
    EXPECT_THAT(text, Not(HasSubstr(Utf8ToCp1251("для пред. месяцев")))) << "no archive without its option";
}

// The simulated meter holds the last 15 months, the slices of 64 days and three events of each type.
TEST_F(CliReportTest, OptionsAddTheArchivesAndEventLogs) {
    SimProcess sim;
    // The options come in another order than the sections they add, and the event types are given
    // as 11,10. The report keeps its own order: months, slices, then events by rising type.
    const ProcessResult r = Cli(sim.Device(), {"report", dir.File("meter.txt"), "--events", "11,10", "01.01.2012",
                                               "01.01.2030", "--months", "01.2012", "12.2030", "--slices", "05.03.2013",
                                               "05.03.2013"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::string text = ReadFile(dir.File("meter.txt"));
    EXPECT_THAT(text, HasSubstr(Utf8ToCp1251("\r\n\r\nПоказания счетчиков электроэнергии для пред. месяцев\r\n")));
    // A day has 48 half-hour slices, from 00:00 to 23:30. "--" stands for a slice without a value:
    // this day is outside what the meter holds.
    EXPECT_THAT(text, HasSubstr(Utf8ToCp1251("\r\n05.03.2013 23:30:00\t Сумма: --\r\n\r\nЖурнал работы\r\n10. Отключение")))
        << "one day of slices ends at 23:30; the event types follow in list order";
    EXPECT_THAT(text, HasSubstr(Utf8ToCp1251("\r\n11. Включение нагрузки\r\n")));
}

// A meter read on 10 March 2014 (its clock says so): every section a technician expects, each from
// the data that meter holds.
TEST_F(CliReportTest, AMeterReadInMarch2014GivesEverySection) {
    SimProcess sim({"--state", SimStateFile("march-2014.ini")});
    const ProcessResult r = Cli(sim.Device(), {"report", dir.File("out.txt"), "--months", "01.2013", "12.2014",
                                               "--slices", "01.03.2014", "02.03.2014", "--events", "1,5,10,14",
                                               "01.01.2013", "31.12.2014"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::string text = ReadFile(dir.File("out.txt"));
    // Takes UTF-8 and converts it for the search, but prints the UTF-8 on failure, so that the
    // message stays readable.
    auto has = [&](const std::string& utf8) { EXPECT_THAT(text, HasSubstr(Utf8ToCp1251(utf8))) << utf8; };
    // The match stops before the seconds, which depend on when the clock is read.
    has("\r\nПоказания часов/календаря\r\n10.03.2014 12:00:");
    // The sum is that of the tariffs: 1723.11 + 651.23 + 398.7 + 120.11 = 2893.15.
    has("\r\n\r\nПоказания счетчиков электроэнергии для пред. месяцев\r\nЯнварь, 2013\tT1: 1723.11\tT2: 651.23\t"
        "T3: 398.7\tT4: 120.11\tT5: 0.0\tT6: 0.0\tT7: 0.0\tT8: 0.0\t Сумма: 2893.15\r\n");
    // The four tariffs add up to 13984.10, printed without the last zero, though a plain zero
    // keeps its "0.0". The match runs on into the next heading, so no month may follow February.
    has("\r\nФевраль, 2014\tT1: 8523.54\tT2: 3267.22\tT3: 1681.8\tT4: 511.54\tT5: 0.0\tT6: 0.0\tT7: 0.0\tT8: 0.0\t"
        " Сумма: 13984.1\r\n\r\n30-мин. срезы электроэнергии для пред. 64 суток\r\n01.03.2014 00:00:00\t Сумма: 0.");
    // Joins the last slice to the event log, so nothing may stand between them. Events of one type
    // are listed newest first: February 2014 before April 2013.
    has("\r\n02.03.2014 23:30:00\t Сумма: 0.143\r\n\r\nЖурнал работы\r\n1. Снятие крышки корпуса\r\n"
        "03.02.2014 15:02:05\t( 00 00 00 00)\r\n17.04.2013 09:12:40\t( 00 00 00 00)\r\n5. ");
    // A clock correction is listed under the new time, 10:30:00, with the old one, 10:41:17,
    // beside it.
    has("\r\n14.01.2014 10:30:00\tСтарое дата и время: 14.01.2014 10:41:17\t( 51 AA 5C 38)\r\n");
    // One event may have several causes: the two named here share a single row.
    has("\r\n31.12.2013 23:59:58\tПричина отключения:  превышен лимит мощ. нагрузки, высокое сетевое напряжение\t"
        "( 05 00 00 00)\r\n");
    has("\r\n14. Ошибка\r\n28.02.2014 13:00:00\tКод ошибки: разряд резервной батарейки\t( 08 00 00 00)\r\n");
    // The options ask for months up to December 2014, but the list ends with the last month
    // completed by the meter's clock.
    EXPECT_THAT(text, Not(HasSubstr(Utf8ToCp1251("Март, 2014")))) << "the running month has no month-end value yet";
    EXPECT_THAT(text, Not(HasSubstr(Utf8ToCp1251("Сумма: --")))) << "the meter holds every half hour of those days";
}

TEST_F(CliReportTest, RefusesBadOptionsBeforeSending) {
    SimProcess sim;
    // Some cases break the form of an option, such as month 13, a missing second month or event
    // type 15, and get the usage text. Others are well formed but have the dates reversed or out
    // of range, and get a message about that. The whole of standard error is compared, so no
    // second message may appear.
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
        {{"--months", "05.2014", "01.2014"}, "error: Месяц конца архива месячных срезов раньше месяца начала\n"},
        {{"--slices", "30.12.1899", "01.03.2014"}, "error: Введите даты суточных срезов от 01.01.2001 до 31.12.2099\n"},
        {{"--events", "1", "31.12.2000", "09.03.2014"},
         "error: Введите даты журнала событий от 01.01.2001 до 31.12.2099\n"},
        {{"--all"}, "error: report does not take --all\n"},
    };
    for (const auto& c : cases) {
        // The output path is a good one in all these cases, which leaves the option as the sole
        // reason to refuse.
        std::vector<std::string> args = {"report", dir.File("meter.txt")};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const ProcessResult r = Cli(sim.Device(), args);
        EXPECT_EQ(r.ExitCode, 2) << c.Err;
        EXPECT_EQ(r.Err, c.Err);
    }
    // Read after the loop, so it covers all the cases at once.
    EXPECT_EQ(ReadFile(dir.File("exchange.log")), "") << "nothing sent";

    // The folder is looked for before the meter is read; a long read-out would be wasted if the
    // file could not be written at its end.
    const std::string path = dir.File("no such folder/meter.txt");
    const ProcessResult r = Cli(sim.Device(), {"report", path});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Err, "error: Не удалось записать файл отчета \"" + path + "\": папка не существует.\n");
    EXPECT_EQ(ReadFile(dir.File("exchange.log")), "") << "nothing sent for a path that cannot be written";
}

// A fresh process holds no state word and no group address: the report states the meter's own.
TEST_F(CliReportTest, TariffCountAndGroupAddressAreTheOnesThisReadOutRead) {
    // 8388608 is 2 to the power 23, a single bit of the state word. The address 513 differs from
    // the 258 that a simulator without a state file reports, so a default cannot pass for the
    // value read.
    WriteFile(dir.File("meter.ini"), "[Meter]\nStateBits=8388608\nGroupAddress=513\n");  // eight tariffs
    SimProcess sim({"--state", dir.File("meter.ini")});
    const ProcessResult r = Cli(sim.Device(), {"report", dir.File("meter.txt")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::string text = ReadFile(dir.File("meter.txt"));
    EXPECT_THAT(text, HasSubstr(Utf8ToCp1251("\r\nГрупповой адрес: \t513\r\nДата производства: ")));
    EXPECT_THAT(text, HasSubstr(Utf8ToCp1251("\r\nЧисло тарифов: \t8\r\n")));
    // The group address stands in the report twice, among the identification data and again before
    // the tariff schedule; both must be the one read.
    EXPECT_THAT(text, HasSubstr(Utf8ToCp1251("\r\n\r\nГрупповой адрес: \t513\r\n\r\nТарифное расписание")));
}

// Thirteen years of slices: the table is full after three days' requests and no more are sent.
TEST_F(CliReportTest, SlicesStopWhenTheTableIsFull) {
    SimProcess sim;
    const ProcessResult r = Cli(sim.Device(), {"report", dir.File("meter.txt"), "--slices", "02.01.2001", "01.03.2014"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // A full table is not an error: the report is still saved and the status is 0, with a note
    // about the slices left out.
    EXPECT_EQ(r.Err, "note: Считано 100 срезов, больше таблица не вмещает: чтение закончено\n"
                     "info: Файл отчета успешно сохранен.\n");
    const std::string text = ReadFile(dir.File("meter.txt"));
    // With 48 slices a day, 2 and 3 January fill 96 of the 100 places. The last four are 00:00,
    // 00:30, 01:00 and 01:30 on 4 January, so 02:00 must be absent.
    EXPECT_THAT(text, HasSubstr(Utf8ToCp1251("\r\n04.01.2001 01:30:00\t Сумма: --\r\n")));
    EXPECT_THAT(text, Not(HasSubstr(Utf8ToCp1251("04.01.2001 02:00:00"))));
}

}  // namespace
}  // namespace lumenor::test
