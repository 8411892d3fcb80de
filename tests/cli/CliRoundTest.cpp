// lumenor-cli round: the window's round table over --serials, against lumenor-sim with a meter of
// the default password and one with a password of its own; the list's own forms and refusals.
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "CliFixture.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Drives the round command of lumenor-cli as a process of its own against lumenor-sim and judges
// it by exit code, standard output, standard error and exchange log. The fixture prepares two
// meter states, List writes a list file and hands back its @ form, and Round puts the common
// options before the command. ExpectNoSecret then searches what the run left behind for this
// password, which is the same text in the meter's state and in the lists.
constexpr char Secret[] = "secret77";

class CliRoundTest : public CliFixture {
protected:
    // The empty section leaves the first meter on the simulator's defaults, which the tests see as
    // serial 3141592.
    void SetUp() override {
        WriteFile(dir.File("plain.ini"), "[Meter]\n");
        WriteFile(dir.File("own.ini"), std::string("[Meter]\nSerialNumber=7000001\nPassword1=") + Secret + "\n");
    }
    // A list file with the given mode.
    std::string List(const std::string& text, ::mode_t mode = 0600) {
        // The name is fixed, so a second list in one test replaces the first.
        const std::string file = dir.File("line-7.txt");
        // The mode is set after the write because a new file's own mode depends on the umask, and
        // the refusal of a shared list needs exactly 0644.
        WriteFile(file, text);
        ::chmod(file.c_str(), mode);
        return "@" + file;
    }
    ProcessResult Round(const std::string& device, const std::string& list, std::vector<std::string> args = {}) {
        // A test's own arguments end up behind the command: {"--csv"} becomes --tries 1 --serials
        // LIST round --csv. The single try keeps the wait for a silent meter short.
        args.insert(args.begin(), {"--tries", "1", "--serials", list, "round"});
        return Cli(device, args);
    }
    void ExpectNoSecret(const ProcessResult& r) {
        EXPECT_THAT(r.Out, Not(HasSubstr(Secret)));
        EXPECT_THAT(r.Err, Not(HasSubstr(Secret)));
        // A run refused before sending leaves no log to search.
        if (std::filesystem::exists(dir.File("exchange.log"))) {
            EXPECT_THAT(Log(), Not(HasSubstr(Secret)));
        }
    }
};

TEST_F(CliRoundTest, OneRowPerMeterEachWithItsOwnPasswordOrTheOperations) {
    SimProcess sim({"--state", dir.File("plain.ini"), "--state", dir.File("own.ini")});
    const std::string list = List(std::string("3141592\n7000001 ") + Secret + "  # by the door\n9999\n");

    const ProcessResult csv = Round(sim.Device(), list, {"--csv"});
    // One unread meter out of three is enough for exit code 1, though the other two rows are
    // complete.
    EXPECT_EQ(csv.ExitCode, 1) << csv.Err;
    const std::vector<std::string> rows = Lines(csv.Out);
    ASSERT_EQ(rows.size(), 4u) << csv.Out;
    EXPECT_EQ(rows[0], "serial,status,serial_number,system_number,group_address,production_date,hardware_version,"
                       "firmware_version,meter_time,clock_offset_s,energy_t1,energy_t2,energy_t3,energy_t4,"
                       "energy_t5,energy_t6,energy_t7,energy_t8,energy_sum");
    EXPECT_THAT(rows[1], StartsWith("3141592,Считан,3141592,"));
    EXPECT_THAT(rows[2], StartsWith("7000001,Считан,7000001,"));
    // The last field is the sum of the tariffs: 10609.15 + 6120.77 + 3250.00 + 2980.12 = 22960.04.
    EXPECT_THAT(rows[2], EndsWith(",10609.15,6120.77,3250.00,2980.12,0.00,0.00,0.00,0.00,22960.04"));
    EXPECT_EQ(rows[3], "9999,Нет ответа,,,,,,,,,,,,,,,,,");
    EXPECT_THAT(csv.Err, EndsWith("info: 2 of 3 meters read\ninfo: not read: 9999 (нет ответа)\n"));
    ExpectNoSecret(csv);

    // Without its password in the list the meter refuses the operation's.
    const ProcessResult text = Round(sim.Device(), "7000001");
    EXPECT_EQ(text.ExitCode, 1);
    // A refused password has a status of its own, distinct from that of a meter that stays silent.
    EXPECT_THAT(Lines(text.Out), ElementsAre(StartsWith("Счетчик\tСтатус\tСерийный номер\t"),
                                             "7000001\tНет доступа\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"));
}

TEST_F(CliRoundTest, TheListComesFromStandardInput) {
    SimProcess sim;
    // Calls RunProgram directly because the list has to be supplied as the program's standard
    // input.
    const ProcessResult r =
        RunProgram(BuiltProgram("lumenor-cli"), {"--port", sim.Device(), "--log", dir.File("exchange.log"),
                                                 "--serials", "@-", "round", "--csv=excel"},
                   {"3141592 # the only one\n", {}});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> rows = Lines(r.Out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_THAT(rows[0], StartsWith("\xEF\xBB\xBFserial;status;"));
    EXPECT_THAT(rows[1], StartsWith("3141592;Считан;3141592;"));
    // The Excel form writes 10609.15 with a decimal comma, so its fields are parted by semicolons.
    EXPECT_THAT(rows[1], HasSubstr(";10609,15;"));
}

// Refused before anything reaches the line: nothing printed, no exchange log, the password unsaid.
TEST_F(CliRoundTest, AListOrItsFormIsRefusedBeforeAnythingIsSent) {
    SimProcess sim;
    WriteFile(dir.File("empty.txt"), "");
    const std::string shared = List(std::string("3141592 ") + Secret + "\n", 0644);
    const struct {
        std::vector<std::string> Args;
        std::string Error;
    } cases[] = {
        {{"--serials", shared, "round"}, "хранит пароли, а прочитать его может не только его владелец"},
        {{"--serials", "3141592", "--serials", "1002", "round"}, "--serials is given more than once"},
        {{"--password", "-", "--serials", "@-", "round"}, "--serials @- and a password from standard input"},
        {{"--serials", "@/dev/null", "round"}, "\"/dev/null\": пустой список"},
        {{"--serials", "@" + dir.File("empty.txt"), "check"}, "empty.txt\": пустой список"},
        {{"round"}, "round needs --serials LIST"},
        {{"--serials", "3141592", "round", "--month", "13.2014"}, "round takes [--month MM.YYYY]"},
        {{"--serials", "3141592", "round", "--state"}, "round takes [--month MM.YYYY]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Error);
        const ProcessResult r = Cli(sim.Device(), c.Args);
        EXPECT_EQ(r.ExitCode, 2) << r.Err;
        EXPECT_THAT(r.Err, HasSubstr(c.Error));
        EXPECT_EQ(r.Out, "");
        // The log is not removed between cases, so one case that creates it makes the later ones
        // fail here too.
        EXPECT_FALSE(std::filesystem::exists(dir.File("exchange.log")));
        ExpectNoSecret(r);
    }
}

}  // namespace
}  // namespace lumenor::test
