// The page commands of lumenor-cli against lumenor-sim, as processes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliFixture.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs page commands of lumenor-cli against a simulated meter and checks them from three sides:
// what the program prints, which frames its exchange log holds, and what the meter has stored.
// Each test starts its own SimProcess and passes its device to Cli. Where the stored state
// matters, the simulator gets a --save file, which is read after Stop. Exit status 2 marks a
// command refused for its arguments, 1 one that the meter or an unanswered question stopped.
class CliOperationsTest : public CliFixture {};

TEST_F(CliOperationsTest, ParamsPrintsTheIdentification) {
    SimProcess sim;
    const ProcessResult r = Cli(sim.Device(), {"params"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_THAT(r.Out, HasSubstr("Серийный номер\t3141592\nСистемный номер\t25425792\nГрупповой адрес\t258\n"
                                 "Дата производства\t28.02.2014\n"));
    EXPECT_THAT(r.Out, HasSubstr("\nСкорость RS-485: 9600 бод\n"));
    EXPECT_THAT(r.Out, HasSubstr("\nc_PHASECORR1\t"));
    EXPECT_EQ(r.Err, "");
}

// On a line shared with other meters, a late answer of another meter may come first: every
// request by serial number takes only the answer under that number.
TEST_F(CliOperationsTest, ParamsByTheSerialNumberSkipsAnotherMetersAnswer) {
    // Makes three commands, picked by code, get a stray answer first; codes may be written in
    // decimal or hexadecimal.
    SimProcess sim({"--fault", "1=stray", "--fault", "0x2D=stray", "--fault", "0x0A=stray"});
    // By the serial number, and by the system number once the check has told the serial number.
    for (const auto& address : {std::vector<std::string>{"--serial", "3141592"}, {"--system", "25425792"}}) {
        std::vector<std::string> args = address;
        args.push_back("params");
        const ProcessResult r = Cli(sim.Device(), args);
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_THAT(r.Out, HasSubstr("Серийный номер\t3141592\nСистемный номер\t25425792\nГрупповой адрес\t258\n"));
        // The address bytes go low byte first: D9 EF 2F 00 is 0x002FEFD9, or 3141593, one more
        // than the serial number of the meter asked.
        EXPECT_THAT(Log(), HasSubstr("\tОтвет:\tF7 A0 D9 EF 2F 00 01 ")) << "the stray answer came and was skipped";
    }
}

TEST_F(CliOperationsTest, SetLimitsChangesTheMeterOrIsRefusedBeforeSending) {
    SimProcess sim({"--save", dir.File("after.ini")});
    // 65536 is one more than 16 bits can hold, so the smallest value out of range is the one
    // tried.
    const ProcessResult refused = Cli(sim.Device(), {"set-limits", "65536", "50", "3", "120"});
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_EQ(refused.Err, "error: Ошибка диапазона значений поля \"Лимит мощности\"\n");
    EXPECT_EQ(Log(), "") << "nothing sent";

    const ProcessResult written = Cli(sim.Device(), {"set-limits", "1000", "50", "3", "120"});
    EXPECT_EQ(written.ExitCode, 0) << written.Err;
    // A new process reads the limits back, so the values must come from the meter and not from
    // anything the writing process remembered.
    const ProcessResult read = Cli(sim.Device(), {"params"});
    EXPECT_THAT(read.Out, HasSubstr("Лимит мощности, Вт\t1000\nЛимит энергии, кВт*ч\t50\nШтрафной тариф, 1...8\t3\n"
                                    "Длительность ограничения, с\t120\n"));
    EXPECT_EQ(sim.Stop(), 0);
    const std::string saved = ReadFile(dir.File("after.ini"));
    // The line end is part of the match; without it 10000 would pass for 1000.
    EXPECT_THAT(saved, HasSubstr("LimPwr=1000\r\n"));
    EXPECT_THAT(saved, HasSubstr("TimeOff=120\r\n"));
}

TEST_F(CliOperationsTest, WrongPasswordIsRefusedByTheMeter) {
    SimProcess sim;
    const ProcessResult r = Cli(sim.Device(), {"--password", "wrong", "readings"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err, "error: Нет доступа к счетчику. Введите пароль\n");
    // These bytes are the ASCII codes of "wrong", as they would stand in the log's hex if the
    // password were not masked.
    EXPECT_THAT(Log(), Not(HasSubstr("77 72 6F 6E 67"))) << "the password never reaches the log";
}

TEST_F(CliOperationsTest, GroupAddressPutsTheBroadcastFrameOnTheLine) {
    WriteFile(dir.File("meter.ini"), "[Meter]\r\nGroupAddress=258\r\nGroupPassword1=secret12\r\n");
    SimProcess sim({"--state", dir.File("meter.ini"), "--save", dir.File("after.ini")});
    // The meter has a group password but the command line gives none, so the program asks for it
    // and ends with status 2.
    const ProcessResult missing = Cli(sim.Device(), {"--group", "258", "group", "address", "1000"});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_EQ(missing.Err, "error: Введите групповой пароль счетчика (уровень 1)\n");

    const ProcessResult r = Cli(sim.Device(), {"--group", "258", "--group-password", "secret12", "group", "address", "1000"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    // Both numbers go low byte first: 02 01 00 00 is the present group address 258, and E8 03 is
    // 0x03E8, the new address 1000. The eight masked bytes match the eight characters of secret12.
    EXPECT_THAT(Log(), HasSubstr("\tЗапрос:\tF7 52 02 01 00 00 42 ** ** ** ** ** ** ** ** E8 03 83 "));
    EXPECT_EQ(sim.Stop(), 0);
    // Shows that the meter took the new address, which the logged request alone would not prove.
    EXPECT_THAT(ReadFile(dir.File("after.ini")), HasSubstr("GroupAddress=1000\r\n"));
}

TEST_F(CliOperationsTest, ProductionWriteClosesAtTheNewSerialNumberInSerialMode) {
    SimProcess sim({"--save", dir.File("after.ini")});
    const ProcessResult r = Cli(sim.Device(), {"--serial", "3141592", "--level", "2", "--yes", "factory", "production",
                                               "271828", "01.06.2015"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    // D4 25 04 00 is 0x000425D4, or 271828. Once the number is written the meter no longer answers
    // to 3141592, so a close sent there would miss it.
    EXPECT_THAT(Log(), HasSubstr("\tЗапрос:\tF7 50 D4 25 04 00 28 83 ")) << "closed at 271828";
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_THAT(ReadFile(dir.File("after.ini")), HasSubstr("SerialNumber=271828\r\n"));
}

TEST_F(CliOperationsTest, ClockModeOffEndsTheCalibrationEveryTime) {
    WriteFile(dir.File("meter.ini"), "[Meter]\r\nClockCalibration=1\r\n");
    // Each run starts a fresh simulator from meter.ini, where the calibration is on; the result
    // goes to after.ini, so the starting state stays the same. The first failing run ends the test
    // and its number is printed.
    for (int run = 0; run < 20; ++run) {
        SimProcess sim({"--state", dir.File("meter.ini"), "--save", dir.File("after.ini")});
        const ProcessResult off = Cli(sim.Device(), {"factory", "clock-mode", "off"});
        ASSERT_EQ(off.ExitCode, 0) << off.Err;
        ASSERT_EQ(sim.Stop(), 0);
        ASSERT_THAT(ReadFile(dir.File("after.ini")), HasSubstr("ClockCalibration=0\r\n")) << "run " << run;
    }
    // The request that ends the mode is five 55 bytes, without the F7 that starts the other frames
    // checked here.
    EXPECT_THAT(Log(), HasSubstr("\tЗапрос:\t55 55 55 55 55 \r\n"));
}

TEST_F(CliOperationsTest, QuestionsAreAnsweredNoWithoutYes) {
    SimProcess sim;
    // Nobody is asked: the question and the answer taken for it go to standard error, and the
    // command ends with status 1.
    const ProcessResult no = Cli(sim.Device(), {"tariff-mode", "4"});
    EXPECT_EQ(no.ExitCode, 1);
    EXPECT_EQ(no.Err, "question: Если в тарифном расписании используются тарифы 5...8, то все они будут "
                      "учитываться по тарифу 4. Продолжить? -> no\n");
    const ProcessResult yes = Cli(sim.Device(), {"--yes", "tariff-mode", "4"});
    EXPECT_EQ(yes.ExitCode, 0) << yes.Err;
}

}  // namespace
}  // namespace lumenor::test
