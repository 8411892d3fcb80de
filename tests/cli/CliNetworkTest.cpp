// lumenor-cli over network channels against the simulator's TCP front: a gateway (tcp://) and a
// modem that calls in (listen://) read the meter exactly as its pseudo-terminal does, and what
// goes wrong on the way is an error with its own words.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <thread>

#include "CliFixture.h"
#include "link/Socket.h"
#include "support/RequestCodes.h"

namespace lumenor::test {
namespace {

// The log without its time stamps: what crossed the line, and the channel's own lines apart.
std::vector<std::string> FrameLines(const std::string& log) {
    std::vector<std::string> lines;
    for (const std::string& line : Lines(log)) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos && line.find("Канал:") == std::string::npos) lines.push_back(line.substr(tab));
    }
    return lines;
}

std::uint16_t FreePort() {
    SocketError error;
    return Socket::Listen("127.0.0.1", 0, error).LocalPort();
}

class CliNetwork : public CliFixture {
protected:
    // The same command on the meter's pseudo-terminal, for comparison.
    ProcessResult OnPty(const std::vector<std::string>& args) {
        SimProcess pty({"--hold-clock", "--meters", "2"});
        TempDir other;
        std::vector<std::string> all = {"--port", pty.Device(), "--log", other.File("exchange.log"), "--timeout", "1000"};
        all.insert(all.end(), args.begin(), args.end());
        ProcessResult r = RunProgram(BuiltProgram("lumenor-cli"), all);
        ptyLog = ReadFile(other.File("exchange.log"));
        return r;
    }
    std::string ptyLog;
};

TEST_F(CliNetwork, AGatewayReadsTheMeterAsItsSerialPortDoes) {
    const std::vector<std::string> args = {"--serials", "3141592,3141593", "params"};
    const ProcessResult pty = OnPty(args);
    ASSERT_EQ(pty.ExitCode, 0) << pty.Err;
    // A raw gateway, and one that sets its serial side through telnet (RFC 2217).
    for (const char* kind : {"tcp", "rfc2217"}) {
        SCOPED_TRACE(kind);
        std::vector<std::string> front = {"--hold-clock", "--meters", "2", "--listen", "127.0.0.1:0"};
        if (kind == std::string("rfc2217")) front.push_back("--rfc2217");
        SimProcess gateway(front);
        std::filesystem::remove(dir.File("exchange.log"));
        const ProcessResult r = Cli(std::string(kind) + "://" + gateway.Device(), args);
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_EQ(r.Out, pty.Out);
        EXPECT_EQ(r.Err, pty.Err);
        EXPECT_EQ(FrameLines(Log()), FrameLines(ptyLog));
    }
}

TEST_F(CliNetwork, AModemThatCallsInIsTheLineAndWhatItSaysFirstIsLogged) {
    const std::vector<std::string> args = {"--serials", "3141592,3141593", "params"};
    const ProcessResult pty = OnPty(args);
    const std::string port = std::to_string(FreePort());
    SimProcess modem({"--hold-clock", "--meters", "2", "--call", "127.0.0.1:" + port, "--ident", "MODEM 7"});
    std::vector<std::string> listening = {"--wait-call", "30"};
    listening.insert(listening.end(), args.begin(), args.end());
    const ProcessResult call = Cli("listen://127.0.0.1:" + port, listening);
    EXPECT_EQ(call.ExitCode, 0) << call.Err;
    EXPECT_EQ(call.Out, pty.Out);
    const std::string log = Log();
    EXPECT_TRUE(std::regex_search(log, std::regex("\tКанал:\tвызов от 127\\.0\\.0\\.1:[0-9]+\r?\n"))) << log;
    EXPECT_NE(log.find("4D 4F 44 45 4D 20 37 0D 0A"), std::string::npos) << "the identification, as received bytes";
    EXPECT_EQ(log.find("вызов от", log.find("вызов от") + 1), std::string::npos)
        << "one call serves the whole run:\n" << log;
}

TEST_F(CliNetwork, AGatewayServingAnotherClientSaysSo) {
    SimProcess gateway({"--listen", "127.0.0.1:0"});
    const auto colon = gateway.Device().rfind(':');
    SocketError error;
    const Socket first = Socket::Connect("127.0.0.1", static_cast<std::uint16_t>(std::stoi(gateway.Device().substr(colon + 1))),
                                         5000, LineWait{}, error);
    ASSERT_TRUE(first.IsOpen());
    const ProcessResult r = Cli("tcp://" + gateway.Device(), {"check"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("соединение закрыто, ответ: \"Port already in use\""), std::string::npos) << r.Err;
}

TEST_F(CliNetwork, AConnectionDroppedInAnAnswerEndsTheCommandAtOnce) {
    SimProcess gateway({"--fault", "0x00=vanish", "--listen", "127.0.0.1:0"});
    const ProcessResult r = Cli("tcp://" + gateway.Device(), {"--timeout", "600000", "--tries", "3", "check"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("note: tcp://" + gateway.Device() + ": соединение закрыто другой стороной\n"),
              std::string::npos) << r.Err;
    EXPECT_EQ(RequestCodesOf(Log()), std::vector<int>{0x00}) << "not tried again";
}

// The gateway's latency is on top of the meter's time limit: a meter that thinks 600 ms misses a
// limit of 100 ms, and meets it with a second of latency more. (Its late answer to the first try
// comes well after the second try's limit too, 100 ms after the 200 ms pause between them.)
TEST_F(CliNetwork, TheLatencyLengthensEveryAnswersLimit) {
    SimProcess gateway({"--delay", "600", "--listen", "127.0.0.1:0"});
    const std::string address = "tcp://" + gateway.Device();
    const ProcessResult late = Cli(address, {"--timeout", "100", "--latency", "0", "--tries", "2", "check"});
    EXPECT_EQ(late.ExitCode, 1) << late.Err;
    EXPECT_NE(late.Err.find("error: Ошибка команды \"Проверить счетчик\"\n"), std::string::npos) << late.Err;
    EXPECT_EQ(RequestCodesOf(Log()), (std::vector<int>{0x00, 0x00})) << "a silent meter is tried again, as on a port";
    const ProcessResult inTime = Cli(address, {"--timeout", "100", "--latency", "1000", "check"});
    EXPECT_EQ(inTime.ExitCode, 0) << inTime.Err;
}

TEST_F(CliNetwork, CtrlCEndsTheWaitForACall) {
    const std::uint16_t port = FreePort();
    BackgroundProcess waiting(BuiltProgram("lumenor-cli"), {"--port", "listen://127.0.0.1:" + std::to_string(port),
                                                             "--log", dir.File("exchange.log"), "--wait-call", "3600",
                                                             "check"});
    // Listening, it holds the port: nobody else can listen there.
    for (SocketError error; Socket::Listen("127.0.0.1", port, error).IsOpen();)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    waiting.Signal(SIGINT);
    const ProcessResult& r = waiting.Wait();
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err, "error: Ошибка инициализации порта listen://127.0.0.1:" + std::to_string(port) +
                         "\nnote: listen://127.0.0.1:" + std::to_string(port) + ": прервано\n");
}

TEST_F(CliNetwork, ChannelOptionsAreChecked) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--latency", "-1"}, "--latency must be"},
        {{"--latency", "60001"}, "--latency must be"},
        {{"--connect-timeout", "0"}, "--connect-timeout must be"},
        {{"--connect-timeout", "1s"}, "--connect-timeout must be"},
        {{"--wait-call", "0"}, "--wait-call must be"},
        {{"--wait-call", "86401"}, "--wait-call must be"},
    };
    for (const auto& [options, words] : cases) {
        std::vector<std::string> args = options;
        args.push_back("check");
        const ProcessResult r = Cli("tcp://127.0.0.1:9", args);
        EXPECT_EQ(r.ExitCode, 2) << options[0] << " " << options[1];
        EXPECT_EQ(r.Err.rfind(std::string("error: ") + words, 0), 0u) << r.Err;
        EXPECT_EQ(Log(), "") << "nothing sent";
    }
    const ProcessResult monitor = Cli("tcp://127.0.0.1:9", {"monitor", "--count", "1"});
    EXPECT_EQ(monitor.ExitCode, 2);
    EXPECT_EQ(monitor.Err, "error: monitor listens on serial ports only\n");
}

}  // namespace
}  // namespace lumenor::test
