// lumenor-cli and lumenor-sim as processes, the way a technician's script runs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Process.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs the built lumenor-cli, mostly through Cli, and compares its exit code and exact messages
// with what a script would rely on. Tests that need a meter start a SimProcess and pass its device
// as the port; those about ports and arguments name a device that does not exist. Exit code 1
// stands for a failed operation and 2 for refused arguments. The log goes into the test's own
// directory, so its contents, or its absence, show whether anything was exchanged.
class CliTest : public ::testing::Test {
protected:
    // Leaves the port to the caller, and puts the log and time limit first so that the command and
    // its arguments stay last.
    ProcessResult Cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--log", dir.File("exchange.log"), "--timeout", "1000"});
        return RunProgram(BuiltProgram("lumenor-cli"), args);
    }
    TempDir dir;
};

TEST_F(CliTest, CheckPrintsTheSerialNumberAndLogsTheExchange) {
    SimProcess sim;
    const ProcessResult r = Cli({"--port", sim.Device(), "check"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, "Серийный номер\t3141592\n");
    EXPECT_EQ(r.Err, "");
    const std::string log = ReadFile(dir.File("exchange.log"));
    EXPECT_THAT(log, StartsWith("\xEF\xBB\xBF\r\n"));
    EXPECT_THAT(log, HasSubstr("\tЗапрос:\tF7 50 00 00 00 00 00 01 83 CB 01 8C \r\n"));
    // The serial number travels low byte first: D8 EF 2F 00 is 0x002FEFD8, which is the 3141592
    // printed above.
    EXPECT_THAT(log, HasSubstr("\tОтвет:\tF7 A0 D8 EF 2F 00 00 "));
}

TEST_F(CliTest, MeterFailuresExitWithOneAndTheWindowsMessages) {
    // The fault applies to command code 0x00, the one check sends first. Its single value 0x0101
    // has to come out as two separate messages, in this order.
    SimProcess sim({"--fault", "0x00=error:0x0101"});
    const ProcessResult r = Cli({"--port", sim.Device(), "check"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err,
              "error: Не открыт нужный уровень доступа, команда не может быть выполнена\n"
              "error: Неверная длина поля \"Данные\"\n");

    // No simulated meter has this serial number, so nothing answers. It is one below the
    // 4294967295 refused as out of range further down, so it gets past the argument check and the
    // tries really run; 100 ms keeps them short.
    const ProcessResult silent =
        Cli({"--port", sim.Device(), "--tries", "2", "--timeout", "100", "--serial", "4294967294", "check"});
    EXPECT_EQ(silent.ExitCode, 1);
    EXPECT_EQ(silent.Err, "error: Ошибка команды \"Проверить счетчик\"\n") << "only the last of the tries reports";
}

TEST_F(CliTest, PortThatCannotBeOpened) {
    const ProcessResult r = Cli({"--port", dir.File("ttyNone"), "check"});
    // The arguments themselves are valid here, so the failure to open the port counts as 1, not 2.
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_THAT(r.Err, StartsWith("error: Ошибка инициализации порта " + dir.File("ttyNone") + "\n"));
}

TEST_F(CliTest, RefusedArgumentsExitWithTwoBeforeAnythingIsSent) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--serial", "4294967295", "check"}, "error: Ошибка диапазона значений поля \"Серийный номер\"\n"},
        {{"--system", "", "check"}, "error: Введите значение поля \"Системный номер\"\n"},
        {{"--serial", "12a", "check"}, "error: Ошибка ввода \"Серийный номер\"\n"},
        {{"--speed", "19200", "check"}, "error: --speed must be 2400, 4800 or 9600\n"},
        {{"--level", "3", "check"}, "error: --level must be 1 or 2\n"},
        {{"--password", "пароль", "check"}, "error: Пароль может содержать только символы с кодами от 0 до 255\n"},
        {{"check", "extra"}, "error: usage: lumenor-cli [GLOBAL OPTIONS] check\n"},
        {{"frobnicate"}, "error: unknown command frobnicate (see lumenor-cli --help)\n"},
        {{"--bogus", "check"}, "error: unknown option --bogus (see lumenor-cli --help)\n"},
    };
    for (const Case& c : cases) {
        // The port does not exist, so a program that opened it before checking the arguments would
        // report the port error and exit with 1 instead of the expected message and 2.
        std::vector<std::string> args{"--port", dir.File("ttyNone")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = Cli(args);
        EXPECT_EQ(r.ExitCode, 2) << c.err;
        // The whole of standard error is compared, so a second message after the expected one
        // fails the case.
        EXPECT_EQ(r.Err, c.err);
        EXPECT_FALSE(std::filesystem::exists(dir.File("exchange.log"))) << c.err;
    }
}

TEST_F(CliTest, HelpListsOptionsAndCommands) {
    // Bypasses Cli, since help has to work with neither a port nor a log named.
    const ProcessResult r = RunProgram(BuiltProgram("lumenor-cli"), {"--help"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_THAT(r.Out, HasSubstr("--group-password TEXT"));
    EXPECT_THAT(r.Out, HasSubstr("  check"));
    EXPECT_THAT(r.Out, HasSubstr("  schedule-read FILE [--text]\n  schedule-write FILE\n"));
    EXPECT_THAT(r.Out, HasSubstr("a password on the command line is visible to every user"));
    EXPECT_THAT(r.Out, HasSubstr("LUMENOR_PASSWORD (meter password) or LUMENOR_GROUP_PASSWORD (group password)"));
    const ProcessResult one = RunProgram(BuiltProgram("lumenor-cli"), {"check", "--help"});
    EXPECT_EQ(one.ExitCode, 0);
    EXPECT_THAT(one.Out, HasSubstr("Серийный номер"));
}

// Installed, the program keeps its settings and log in the per-user folder: the help says where.
TEST_F(CliTest, HelpNamesThePerUserFolder) {
    // The last argument holds the standard input, empty here, and the environment. Pointing
    // XDG_DATA_HOME into the test's directory makes the expected path known whatever the user's
    // home is.
    const ProcessResult r =
        RunProgram(BuiltProgram("lumenor-cli"), {"--help"}, {"", {"XDG_DATA_HOME=" + dir.File("data")}});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_THAT(r.Out, HasSubstr("\nThe per-user folder: " + dir.File("data") +
                                 "/Lumenor ($XDG_DATA_HOME/Lumenor, else ~/.local/share/Lumenor)\n"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("data")));  // the help creates nothing
}

TEST_F(CliTest, VersionPrintsAndEnds) {
    const ProcessResult r = RunProgram(BuiltProgram("lumenor-cli"), {"--version", "check"});
    EXPECT_EQ(r.ExitCode, 0);
    // MatchesRegex has to cover the whole output, so nothing may be printed ahead of the version
    // even though a command follows the option.
    EXPECT_THAT(r.Out, testing::MatchesRegex("lumenor-cli [0-9]+\\.[0-9]+.*\n"));
}

TEST_F(CliTest, SimulatorSavesItsStateOnExit) {
    // 777 differs from the default 3141592, so the line printed by check proves that the state
    // file was loaded.
    WriteFile(dir.File("meter.ini"), "[Meter]\r\nSerialNumber=777\r\nPassword1=abc\r\n");
    SimProcess sim({"--state", dir.File("meter.ini"), "--save", dir.File("after.ini")});
    const ProcessResult r = Cli({"--port", sim.Device(), "check"});
    EXPECT_EQ(r.Out, "Серийный номер\t777\n");
    // The state is written when the simulator exits, so it has to be stopped before after.ini is
    // read.
    EXPECT_EQ(sim.Stop(), 0);
    const std::string saved = ReadFile(dir.File("after.ini"));
    EXPECT_THAT(saved, HasSubstr("SerialNumber=777\r\n"));
    EXPECT_THAT(saved, HasSubstr("Password1=abc\r\n"));
}

}  // namespace
}  // namespace lumenor::test
