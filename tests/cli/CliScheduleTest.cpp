// schedule-read and schedule-write against lumenor-sim, as processes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Process.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;

class CliScheduleTest : public ::testing::Test {
protected:
    ProcessResult Cli(const std::string& device, std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", device, "--log", dir.File("exchange.log"), "--timeout", "1000"});
        return RunProgram(BuiltProgram("lumenor-cli"), args);
    }
    TempDir dir;
};

// The simulator starts with holidays 1.1, 7.1 and 8.3 and counts 4 tariffs.
TEST_F(CliScheduleTest, ReadSavesATemplateAndWriteSendsOneBack) {
    SimProcess sim({"--save", dir.File("after.ini")});
    const ProcessResult read = Cli(sim.Device(), {"schedule-read", dir.File("read.dat")});
    ASSERT_EQ(read.ExitCode, 0) << read.Err;
    std::string text = ReadFile(dir.File("read.dat"));
    EXPECT_THAT(text, HasSubstr("[Primary]\r\nValid=0\r\n"));
    EXPECT_THAT(text, HasSubstr("CelebCount=3\r\n"));
    const std::string second = "CDay2=7\r\n";
    const auto at = text.find(second);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, second.size(), "CDay2=9\r\n");
    WriteFile(dir.File("edited.dat"), text);

    const ProcessResult declined = Cli(sim.Device(), {"schedule-write", dir.File("edited.dat")});
    EXPECT_EQ(declined.ExitCode, 1);
    EXPECT_EQ(declined.Err, "question: Счетчик учитывает 4 тарифа, тарифы 5...8 будут учитываться по тарифу 4. "
                            "Продолжить? -> no\n");

    const ProcessResult written = Cli(sim.Device(), {"--yes", "schedule-write", dir.File("edited.dat")});
    EXPECT_EQ(written.ExitCode, 0) << written.Err;
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_THAT(ReadFile(dir.File("after.ini")), HasSubstr("CelebDates=33 41 104 65535 "));
}

TEST_F(CliScheduleTest, WriteRefusesANonTemplateBeforeSending) {
    SimProcess sim;
    WriteFile(dir.File("bad.dat"), "not a template\r\n");
    const ProcessResult r = Cli(sim.Device(), {"schedule-write", dir.File("bad.dat")});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Err, "error: Неверный файл шаблона\n");
    EXPECT_EQ(ReadFile(dir.File("exchange.log")), "") << "nothing sent";
}

}  // namespace
}  // namespace lumenor::test
