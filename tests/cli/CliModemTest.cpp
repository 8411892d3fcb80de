// lumenor-cli dialling the meter's modem (lumenor-sim --modem): the operation reads what it reads
// on the bare line, the dialogue with the modem is in the log, and every way a call fails is told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <thread>

#include "CliFixture.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The request and answer lines of a log, without their time stamps.
std::vector<std::string> FrameLines(const std::string& log) {
    std::vector<std::string> frames;
    for (const std::string& line : Lines(log))
        if (line.find("\tЗапрос:\t") != std::string::npos || line.find("\tОтвет:\t") != std::string::npos)
            frames.push_back(line.substr(line.find('\t')));
    return frames;
}

std::string Note(const std::string& text) { return "\tКанал:\t" + text + "\r\n"; }

class CliModemTest : public CliFixture {
protected:
    ProcessResult Dial(const std::string& device, std::vector<std::string> args) {
        args.insert(args.begin(), {"--dial", "123"});
        return Cli(device, std::move(args));
    }
    // Waits until the log holds text, for ten seconds at most.
    bool LogHolds(const std::string& text) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Log().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
};

TEST_F(CliModemTest, ParamsThroughTheModemAreTheParamsOfTheBareLineAndTheDialogueIsLogged) {
    SimProcess bare({"--hold-clock"});
    const ProcessResult direct = Cli(bare.Device(), {"params"});
    ASSERT_EQ(direct.ExitCode, 0) << direct.Err;
    const std::vector<std::string> directFrames = FrameLines(Log());
    std::remove(dir.File("exchange.log").c_str());

    SimProcess modem({"--modem", "--hold-clock"});
    const ProcessResult dialled = Dial(modem.Device(), {"--modem-init", "AT&F", "params"});
    EXPECT_EQ(dialled.ExitCode, 0) << dialled.Err;
    EXPECT_EQ(dialled.Out, direct.Out);
    EXPECT_EQ(dialled.Err, "");
    const std::string log = Log();
    EXPECT_EQ(FrameLines(log), directFrames);
    // Each command and each answer of the modem is a line of its own, in order; the hang-up last.
    std::size_t at = 0;
    for (const char* text : {"команда модему: AT", "ответ модема: OK", "команда модему: ATE0", "ответ модема: OK",
                             "команда модему: AT&F", "ответ модема: OK", "команда модему: ATD123",
                             "ответ модема: CONNECT 9600", "команда модему: +++", "ответ модема: OK",
                             "команда модему: ATH", "ответ модема: NO CARRIER"}) {
        const std::size_t found = log.find(Note(text), at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << log;
        at = found + 1;
    }
    EXPECT_LT(log.find(Note("ответ модема: CONNECT 9600")), log.find("\tЗапрос:\t"));
    EXPECT_GT(log.find(Note("команда модему: +++")), log.rfind("\tОтвет:\t"));

    // The modem was hung up: it dials again for the next operation.
    const ProcessResult again = Dial(modem.Device(), {"check"});
    EXPECT_EQ(again.ExitCode, 0) << again.Err;
    EXPECT_EQ(again.Out, "Серийный номер\t3141592\n");
}

TEST_F(CliModemTest, AListOfMetersIsReadOnOneCall) {
    SimProcess modem({"--modem", "--meters", "2"});
    const ProcessResult r = Dial(modem.Device(), {"--serials", "3141592,3141593", "check"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, "meter\t3141592\nСерийный номер\t3141592\nmeter\t3141593\nСерийный номер\t3141593\n");
    const std::string log = Log();
    const std::string dial = Note("команда модему: ATD123");
    EXPECT_EQ(log.find(dial), log.rfind(dial)) << log;
    EXPECT_GT(log.find(Note("команда модему: ATH")), log.rfind("\tОтвет:\t")) << log;
}

TEST_F(CliModemTest, EachFailureWordOfTheDialEndsWithItsOwnMessage) {
    const struct {
        const char* Fault;
        const char* Word;
        const char* Meaning;
    } cases[] = {
        {"busy", "BUSY", "номер занят"},
        {"nocarrier", "NO CARRIER", "связь не установлена или прервана"},
        {"noanswer", "NO ANSWER", "вызываемый модем не отвечает"},
        {"nodialtone", "NO DIALTONE", "нет гудка в линии"},
        {"error", "ERROR", "модем не принял команду"},
    };
    for (const auto& c : cases) {
        SimProcess modem({"--modem-fault", c.Fault});
        const ProcessResult r = Dial(modem.Device(), {"check"});
        EXPECT_EQ(r.ExitCode, 1) << c.Fault;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "error: Ошибка инициализации порта " + modem.Device() + "\nnote: " + modem.Device() +
                             ": модем ответил " + c.Word + " на ATD123: " + c.Meaning + "\n");
        EXPECT_THAT(Log(), HasSubstr(Note(std::string("ответ модема: ") + c.Word))) << c.Fault;
        EXPECT_THAT(Log(), Not(HasSubstr("\tЗапрос:\t"))) << c.Fault;
    }
}

TEST_F(CliModemTest, ACarrierLostInTheMiddleOfAnAnswerIsALostPort) {
    SimProcess modem({"--modem-fault", "drop:2"});
    const ProcessResult r = Dial(modem.Device(), {"--tries", "3", "params"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err, "note: " + modem.Device() + ": модем: связь прервана (NO CARRIER)\n"
                     "error: Ошибка команды \"Открыть доступ\"\n");
    const std::string log = Log();
    EXPECT_THAT(log, HasSubstr(Note("модем: связь прервана (NO CARRIER)")));
    // Not tried again, and no hang-up of a call that is gone.
    EXPECT_EQ(FrameLines(log).size(), 4u) << log;
    EXPECT_THAT(log, Not(HasSubstr("+++")));
}

TEST_F(CliModemTest, CtrlCWhileDiallingEndsTheDialAndHangsUp) {
    SimProcess modem({"--modem-fault", "silent"});
    BackgroundProcess cli(BuiltProgram("lumenor-cli"),
                          {"--port", modem.Device(), "--log", dir.File("exchange.log"), "--dial", "123", "check"});
    ASSERT_TRUE(LogHolds(Note("команда модему: ATD123"))) << Log();
    cli.Signal(SIGINT);
    const ProcessResult& r = cli.Wait();
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err, "error: Ошибка инициализации порта " + modem.Device() + "\nnote: " + modem.Device() +
                         ": набор номера прерван\n");
    const std::string log = Log();
    const std::size_t dialled = log.find(Note("команда модему: ATD123"));
    const std::size_t escape = log.find(Note("команда модему: +++"), dialled);
    const std::size_t hangUp = log.find(Note("команда модему: ATH"), escape);
    ASSERT_NE(hangUp, std::string::npos) << log;
    EXPECT_NE(log.find(Note("ответ модема: OK"), hangUp), std::string::npos) << log;
}

TEST_F(CliModemTest, ModemOptionsAreCheckedBeforeAnythingIsSent) {
    const struct {
        std::vector<std::string> Args;
        const char* Err;
    } cases[] = {
        {{"--dial", "12a"}, "error: --dial takes a number of digits, +, *, #, ',', W and P (at most 40)\n"},
        {{"--dial", ""}, "error: --dial takes a number of digits, +, *, #, ',', W and P (at most 40)\n"},
        {{"--dial", "123", "--modem-init", "&F"},
         "error: --modem-init must start with AT and hold no control characters (at most 60)\n"},
        {{"--dial", "123", "--modem-init", "AT\r+++"},
         "error: --modem-init must start with AT and hold no control characters (at most 60)\n"},
        {{"--port", "tcp://127.0.0.1:4001", "--dial", "123"},
         "error: --dial and --modem-init need a serial port, not a network address\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.Args;
        args.push_back("check");
        const ProcessResult r = Cli(dir.File("ttyNone"), args);
        EXPECT_EQ(r.ExitCode, 2) << c.Args.back();
        EXPECT_EQ(r.Err, c.Err) << c.Args.back();
        EXPECT_EQ(Log(), "") << c.Args.back();
    }
}

}  // namespace
}  // namespace lumenor::test
