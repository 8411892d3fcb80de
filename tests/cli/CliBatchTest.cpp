// --serials: one command over the meters of a line, against lumenor-sim, whose single meter
// answers its own serial number only (a request to another one gets no answer).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include "CliFixture.h"
#include "base/DateTime.h"
#include "report/Cp1251.h"
#include "support/Process.h"
#include "support/RequestCodes.h"
#include "support/TempDir.h"
#include "support/TerminalProcess.h"

namespace lumenor::test {
namespace {

using ::testing::Each;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Runs lumenor-cli with --serials against a simulated line and checks its exit status, both output
// streams, the exchange log and the report files. Most tests go through Batch, which puts its
// options before the command, and the fixture's Cli then puts port, log and timeout before those.
// The refusal test calls Cli directly, and the Ctrl+C test starts the program on a terminal with a
// longer timeout. The statuses checked are 0 when every meter was read, 1 when one was not, and 2
// when the command was refused before sending. Each test has its own folder, but runs within one
// test share the log file.
class CliBatchTest : public CliFixture {
protected:
    // One try per command, so that the serial number without a meter costs one answer time.
    ProcessResult Batch(const std::string& device, const std::string& serials, std::vector<std::string> args) {
        // For "check" the program gets --port D --log F --timeout 1000 --tries 1 --serials LIST
        // check. With one try of 1000 ms, a silent meter costs about a second.
        args.insert(args.begin(), {"--tries", "1", "--serials", serials});
        return Cli(device, args);
    }
};

TEST_F(CliBatchTest, EachMeterHasItsBlockAndAFailedOneDoesNotEndTheRun) {
    SimProcess sim;
    // The number without a meter comes first, so a run that ended at its first failure would never
    // show the block of 3141592.
    const ProcessResult r = Batch(sim.Device(), "9999,3141592", {"check"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "meter\t9999\nmeter\t3141592\nСерийный номер\t3141592\n");
    EXPECT_EQ(r.Err, "error: 9999: Ошибка команды \"Проверить счетчик\"\n"
                     "info: 1 of 2 meters read\n"
                     "info: not read: 9999 (нет ответа)\n");
    // Read before the second run, which is given the same log file. Two serial numbers with one
    // try each make two requests; a retry or a search for the meter would add a third.
    EXPECT_EQ(RequestCodesOf(Log()), (std::vector<int>{0x00, 0x00})) << "one check each, none to address 0 first";

    const ProcessResult all = Batch(sim.Device(), "3141592", {"readings"});
    EXPECT_EQ(all.ExitCode, 0) << all.Err;
    EXPECT_THAT(all.Out, StartsWith("meter\t3141592\nДата\t"));
    // When all meters were read the count is the last line, with no "not read" line after it.
    EXPECT_THAT(all.Err, EndsWith("info: 1 of 1 meters read\n"));
}

TEST_F(CliBatchTest, CsvHasOneHeaderWithTheSerialColumnAndEveryRowItsMeter) {
    SimProcess sim;
    // Dates count in days, so this is the day before yesterday: a day wholly past, at whatever
    // hour the test runs.
    const std::string day = FormatDateTime("dd.mm.yyyy", DateOf(Now()) - 2);
    const struct {
        std::vector<std::string> Args;
        std::string Header;
        // Rows expected below the header, or 0 to leave the count unchecked. The archive case
        // expects 63, so 64 lines in all.
        std::size_t Rows;
        std::string AnyRow;  // a row the meter's rows hold
    } cases[] = {
        {{"archive", day, "--csv"}, "serial,Тип,Дата и время,Т1,Т2,Т3,Т4,Т5,Т6,Т7,Т8,Сумма", 15 + 48, ""},
        {{"events", "11", "year", "--csv"}, "serial,Дата и время,Специфические данные,Специфич. данные (Hex)", 3, ""},
        {{"check", "--csv"}, "serial,field,value,value2", 1, "3141592,Серийный номер,3141592,"},
        {{"params", "--csv=excel"}, "\xEF\xBB\xBFserial;field;value;value2", 0, "3141592;Период часов;1,0;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0]);
        const ProcessResult r = Batch(sim.Device(), "9999,3141592", c.Args);
        EXPECT_EQ(r.ExitCode, 1) << r.Err;
        const std::vector<std::string> lines = Lines(r.Out);
        ASSERT_FALSE(lines.empty());
        // Compared whole, so in the excel case the byte-order mark has to stand at the very start
        // of the output, before the serial column.
        EXPECT_EQ(lines[0], c.Header);
        if (c.Rows) {
            EXPECT_EQ(lines.size(), 1 + c.Rows);
        }
        const std::vector<std::string> rows(lines.begin() + 1, lines.end());
        // Each also holds for an empty list, so every case sets Rows or AnyRow as well; otherwise
        // output with a header alone would pass.
        EXPECT_THAT(rows, Each(StartsWith("3141592"))) << "no meter lines, no rows of the meter that failed";
        if (!c.AnyRow.empty()) {
            EXPECT_THAT(rows, ::testing::Contains(c.AnyRow));
        }
        EXPECT_THAT(r.Err, HasSubstr("info: not read: 9999 (нет ответа)\n"));
    }
}

// A line of three meters with a serial number between them that none has: three blocks of rows,
// the missing one told at the end, and no request ever to address 0, where all three would answer.
TEST_F(CliBatchTest, ALineOfThreeMetersWithOneMissingInTheMiddle) {
    SimProcess sim({"--meters", "3"});
    const ProcessResult r = Batch(sim.Device(), "3141592,3141593,9999,3141594", {"readings", "--csv"});
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    const std::vector<std::string> lines = Lines(r.Out);
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines[0], StartsWith("serial,"));
    std::vector<std::string> serials;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string serial = lines[i].substr(0, lines[i].find(','));
        // Adds a serial number only when it differs from the row before. Rows of 3141592, 3141592,
        // 3141593 give two entries, while a meter whose rows came back later would be listed twice
        // and fail the comparison.
        if (serials.empty() || serials.back() != serial) serials.push_back(serial);
    }
    EXPECT_EQ(serials, (std::vector<std::string>{"3141592", "3141593", "3141594"})) << "each meter's rows, in order";
    EXPECT_THAT(r.Err, EndsWith("info: 3 of 4 meters read\ninfo: not read: 9999 (нет ответа)\n"));
    // The four zero bytes stand where a request carries its address, so requests to the meters'
    // own numbers do not match.
    EXPECT_THAT(Log(), Not(HasSubstr("Запрос:\tF7 50 00 00 00 00 "))) << "nothing to address 0";
}

TEST_F(CliBatchTest, ReportWritesOneFilePerMeterIntoAFolderOfItsOwn) {
    SimProcess sim;
    // Not created here: the program has to make the folder itself.
    const std::string folder = dir.File("reports");
    const ProcessResult r = Batch(sim.Device(), "9999,3141592", {"report", folder});
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    // The report is in Windows-1251 with CR LF line ends, so the expected UTF-8 text is converted
    // before comparing.
    EXPECT_THAT(ReadFile(folder + "/3141592.txt"),
                StartsWith(Utf8ToCp1251("Идентификационные данные счетчика\r\nСерийный номер: \t3141592\r\n")));
    // A meter that did not answer leaves no file at all, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(folder + "/9999.txt"));
    EXPECT_THAT(r.Err, HasSubstr("info: 1 of 2 meters read\n"));
}

// A meter whose report cannot be written has failed, with the reason; the run goes on to the next,
// and since something was sent, the run ends with its summary and status 1, not as refused.
TEST_F(CliBatchTest, AMeterWhoseReportCannotBeWrittenFailsAndTheRunGoesOn) {
    SimProcess sim({"--meters", "3"});
    const std::string folder = dir.File("reports");
    // A folder in the place of the second meter's file makes the write fail whatever rights the
    // test's user has; a file mode would not stop root.
    std::filesystem::create_directories(folder + "/3141593.txt");
    const ProcessResult r = Batch(sim.Device(), "3141592,3141593,3141594", {"report", folder});
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    // The third block shows that the run went on after the failure.
    EXPECT_EQ(r.Out, "meter\t3141592\nmeter\t3141593\nmeter\t3141594\n");
    EXPECT_THAT(r.Err, HasSubstr("error: 3141593: Не удалось записать файл отчета \"" + folder +
                                 "/3141593.txt\": это папка, а не файл.\n"));
    EXPECT_THAT(r.Err, EndsWith("info: 2 of 3 meters read\n"
                                "info: not read: 3141593 (отчет не записан: это папка, а не файл)\n"));
    // The meters before and after the failed one must both have their reports.
    for (const char* written : {"/3141592.txt", "/3141594.txt"})
        EXPECT_THAT(ReadFile(folder + written), StartsWith(Utf8ToCp1251("Идентификационные данные счетчика\r\n")));
}

// Refused before anything reaches the line: no byte is sent, so the exchange log never starts.
TEST_F(CliBatchTest, ABadListOrCombinationIsRefusedBeforeAnythingIsSent) {
    SimProcess sim;
    std::filesystem::create_directory(dir.File("folder"));
    WriteFile(dir.File("list.txt"), "3141592\n# spare\n1002\n3141592\n");
    WriteFile(dir.File("a-file"), "");
    // The link leads to a real folder, so the refusal can only be for its being a link.
    std::filesystem::create_directory_symlink(dir.File("folder"), dir.File("link"));
    std::filesystem::create_directory(dir.File("shared"));
    // Set explicitly, because the umask would normally take away the write right of others when
    // the folder is created.
    std::filesystem::permissions(dir.File("shared"), std::filesystem::perms::all);
    const struct {
        std::vector<std::string> Args;
        std::string Error;
    } cases[] = {
        {{"--serials", "3141592,abc", "check"}, "позиция 2: \"abc\" не серийный номер"},
        {{"--serials", "3141592,3141592", "check"}, "номер 3141592 повторяет позиция 1"},
        {{"--serials", "", "check"}, "Список серийных номеров пуст"},
        {{"--serials", "0", "check"}, "позиция 1: \"0\""},
        {{"--serials", "@" + dir.File("list.txt"), "check"}, "list.txt\", строка 4: номер 3141592 повторяет строка 1"},
        {{"--serials", "@" + dir.File("folder"), "check"}, "папка, а не файл"},
        {{"--serials", "@" + dir.File("missing"), "check"}, "Не удалось прочитать"},
        {{"--serials", "3141592", "--serial", "3141592", "check"}, "--serials excludes --serial and --system"},
        {{"--serials", "3141592", "set-speed", "9600"}, "--serials works with check, params"},
        {{"--serials", "3141592", "report", dir.File("out"), "--csv"}, "--csv does not apply"},
        {{"--serials", "3141592", "report", dir.File("a-file")}, "на ее месте файл"},
        {{"--serials", "3141592", "report", dir.File("link")}, "символическая ссылка"},
        {{"--serials", "3141592", "report", dir.File("shared")}, "в нее могут писать другие пользователи"},
        {{"--serials", "3141592", "report", dir.File("out"), "--slices", "09.03.2014", "01.03.2014"},
         "Дата конца суточных срезов раньше даты начала"},
        {{"--serials", "3141592", "archive", "31.02.2014"}, "archive takes DD.MM.YYYY"},
    };
    for (const auto& c : cases) {
        // Cli rather than Batch, since each case brings its own --serials, one of them together
        // with --serial.
        const ProcessResult r = Cli(sim.Device(), c.Args);
        EXPECT_EQ(r.ExitCode, 2) << c.Error << "\n" << r.Err;
        EXPECT_THAT(r.Err, HasSubstr(c.Error));
        EXPECT_EQ(r.Out, "") << c.Error;
        // The log is not removed between cases, so once one case has sent something the later ones
        // fail here too; the first failure is the one to look at.
        EXPECT_FALSE(std::filesystem::exists(dir.File("exchange.log"))) << c.Error;
    }
}

TEST_F(CliBatchTest, CtrlCEndsTheWholeRunAtOnce) {
    SimProcess sim;
    // A terminal is needed for a typed key to act as an interrupt. 9999 is first because it never
    // answers: with a timeout of 20 s the program is still waiting for it when the key arrives.
    TerminalProcess typed(BuiltProgram("lumenor-cli"),
                          {"--port", sim.Device(), "--log", dir.File("exchange.log"), "--timeout", "20000", "--serials",
                           "9999,3141592,1234", "check"});
    ASSERT_TRUE(typed.WaitFor("meter 1 of 3: 9999")) << typed.Screen();
    // Waits until the attempt is under way, so that the key interrupts an exchange and not the
    // program's start.
    ASSERT_TRUE(typed.WaitFor("Попытка 1")) << typed.Screen();
    // The character that Ctrl+C types, which a terminal in its usual mode turns into SIGINT.
    typed.Type("\x03");
    EXPECT_EQ(typed.Wait(), 1) << typed.Screen();
    EXPECT_THAT(typed.Screen(), HasSubstr("info: 0 of 3 meters read"));
    // The meter being asked is told as interrupted and the two after it as not asked, so all three
    // numbers are accounted for.
    EXPECT_THAT(typed.Screen(), HasSubstr("info: not read: 9999 (прервано), 3141592 (не опрошен), 1234 (не опрошен)"));
    EXPECT_THAT(typed.Screen(), Not(HasSubstr("meter 2 of 3"))) << "no other meter is tried";
}

}  // namespace
}  // namespace lumenor::test
