// decode-log on the log of a real operation against lumenor-sim, and monitor listening on a
// pseudo-terminal whose other end plays the line, as processes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <span>
#include <thread>

#include "CliFixture.h"
#include "base/ExchangeLog.h"
#include "core/monitor/MonitorFrames.h"
#include "link/CommandTable.h"
#include "link/LineListener.h"
#include "link/SecretFields.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

// Runs lumenor-cli as a child process and judges it by exit status, rows on standard output and
// messages on standard error. The decode-log tests first make an exchange log with a params run,
// then feed that file to a second process and compare each answer row with the request row before
// it. The monitor tests write frames into one end of a pseudo-terminal while the program listens
// on the other. Both cut rows up with Split and index them with Cell, and both pass tables of bad
// command lines to ExpectRefusals.
constexpr char CsvHeaderLine[] = "time,direction,kind,address,code,title,fields,status,hex";
constexpr char GroupAddressTitle[] = "Считать групповой адрес счетчика электроэнергии";

// A separator at the very end adds no empty part, so "a\nb\n" gives two lines and empty text gives
// none. Empty parts in the middle are kept: a row with no fields still has its eight cells. An
// empty last cell would be lost, which matters if a column that may be empty is ever put after the
// hex.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    if (from < text.size()) parts.push_back(text.substr(from));
    return parts;
}

// Indexes into a tab-separated row, in printed order. The CSV form has an extra kind column after
// the direction, so from Address on these indexes are one too low for it.
enum Cell { Time, Direction, Address, Code, Title, FieldsCell, Status, Hex };

// Passes the arguments as they are, with no port or log option added, unlike CliFixture::Cli.
ProcessResult CliRun(const std::vector<std::string>& args) { return RunProgram(BuiltProgram("lumenor-cli"), args); }

// A command line that ends at once, printing no row: its exit status and its first message.
struct Refusal {
    std::vector<std::string> args;
    int exit;
    std::string err;
};

// The message is matched by its start, so a case may give just the part that matters, while
// standard output must be empty. The last argument labels a failure, so args must not be empty.
void ExpectRefusals(std::span<const Refusal> cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProcessResult r = CliRun(c.args);
        EXPECT_EQ(r.ExitCode, c.exit);
        EXPECT_THAT(r.Err, StartsWith(c.err));
        EXPECT_EQ(r.Out, "");
    }
}

class CliDecodeLogTest : public CliFixture {};

TEST_F(CliDecodeLogTest, EveryLoggedFrameOfAnOperationBecomesARow) {
    {
        // The simulator lives in this block alone: decoding works from the log file, with no meter
        // left to ask.
        SimProcess sim;
        const ProcessResult params = Cli(sim.Device(), {"params"});
        ASSERT_EQ(params.ExitCode, 0) << params.Err;
    }
    const ProcessResult r = CliRun({"decode-log", dir.File("exchange.log")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> lines = Split(r.Out, '\n');
    // Guards the loop below, which would pass without checking anything if no rows were printed.
    ASSERT_GE(lines.size(), 4u);
    std::vector<std::string> request;
    // Collected over the whole log, because a single row cannot show them: the pairing of answers
    // with requests, and a masked password in at least one request.
    int answers = 0, answersWithFields = 0;
    bool secretHidden = false;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::vector<std::string> cells = Split(line, '\t');
        ASSERT_EQ(cells.size(), 8u);
        EXPECT_THAT(cells[Time], MatchesRegex("20[0-9]{2}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}"));
        EXPECT_FALSE(cells[Title].empty()) << "every command's title";
        EXPECT_EQ(cells[Status], "ok");
        if (cells[Direction] == "request") {
            // Kept for the answer that follows, which must repeat its title and code.
            request = cells;
            // The same row must hide the password both in the decoded field and in the raw hex.
            // Requests without a password leave the flag as it was.
            secretHidden = secretHidden || (cells[FieldsCell].find(": **") != std::string::npos &&
                                            cells[Hex].find("**") != std::string::npos);
            continue;
        }
        ASSERT_EQ(cells[Direction], "answer");
        ++answers;
        // An answer in the first row would have no request to compare with, and indexing the empty
        // vector below would be undefined.
        ASSERT_FALSE(request.empty());
        EXPECT_EQ(cells[Title], request[Title]);
        EXPECT_EQ(cells[Code], request[Code]);
        // The answer time, then the fields the command's answer carries.
        const CommandInfo* command = FindCommand(static_cast<std::uint8_t>(std::stoi(cells[Code], nullptr, 16)));
        // The code cell is hexadecimal, hence base 16 above: "2D" looks up command 0x2D.
        ASSERT_NE(command, nullptr);
        // MatchesRegex covers the whole cell, so a command whose answer has no fields must show
        // the time and nothing after it.
        const char* fields = command->Answer.empty() ? "через [0-9]+ мс" : "через [0-9]+ мс; .+";
        EXPECT_THAT(cells[FieldsCell], MatchesRegex(fields));
        answersWithFields += command->Answer.empty() ? 0 : 1;
    }
    // Every row is a request or an answer, so this holds just when there are as many requests as
    // answers, with no repeat or unanswered request.
    EXPECT_EQ(answers * 2, static_cast<int>(lines.size()));
    EXPECT_GE(answersWithFields, 5);
    EXPECT_TRUE(secretHidden) << "the password stays masked in the hex and the field";
    EXPECT_THAT(r.Err, HasSubstr("info: запросов " + std::to_string(answers) + ", ответов " +
                                 std::to_string(answers) + ", тайм-аутов 0, ошибок контрольной суммы 0, повторов 0, "
                                 "ошибок счетчика 0\n"));

    const ProcessResult csv = CliRun({"decode-log", "--csv", dir.File("exchange.log")});
    ASSERT_EQ(csv.ExitCode, 0) << csv.Err;
    const std::vector<std::string> rows = Split(csv.Out, '\n');
    // The extra row is the CSV header; the tab-separated form has none.
    ASSERT_EQ(rows.size(), lines.size() + 1);
    EXPECT_EQ(rows[0], CsvHeaderLine);
    EXPECT_THAT(rows[1], MatchesRegex("[-0-9T:.]+,request,[0-9A-F]{2},[0-9]+,[0-9A-F]{2},.*,ok,F7 .*"));
    // The Excel form starts with the UTF-8 byte order mark and separates with semicolons. The
    // option comes after the file name here and before it above; both orders are accepted.
    const ProcessResult excel = CliRun({"decode-log", dir.File("exchange.log"), "--csv=excel"});
    EXPECT_THAT(excel.Out, StartsWith(std::string("\xEF\xBB\xBF") + "time;direction;kind;"));
}

TEST_F(CliDecodeLogTest, ALogThatCannotBeReadOrBadArgumentsAreRefused) {
    std::filesystem::create_directory(dir.File("folder"));
    const Refusal cases[] = {
        {{"decode-log"}, 2, "error: usage: lumenor-cli [GLOBAL OPTIONS] decode-log FILE"},
        {{"decode-log", "a.log", "b.log"}, 2, "error: decode-log takes FILE [--csv|--csv=excel]"},
        {{"decode-log", "a.log", "--csv=tab"}, 2, "error: decode-log takes FILE"},
        {{"decode-log", dir.File("missing.log")}, 1, "error: Не удалось прочитать файл журнала"},
        {{"decode-log", dir.File("folder")}, 1, "error: " + dir.File("folder") + ": это папка"},
    };
    ExpectRefusals(cases);
}

// The line is the master side of a pseudo-terminal; the monitor listens on its other end, which
// nobody else has open (a program that has it open too is refused).
class CliMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[128] = {};
        int slave = -1;
        ASSERT_EQ(::openpty(&master_, &slave, name, nullptr, nullptr), 0);
        ::close(slave);
        // The monitor must not inherit the line's end: closing it here would not hang the line up.
        ::fcntl(master_, F_SETFD, FD_CLOEXEC);
        path_ = name;
    }
    void TearDown() override {
        if (master_ >= 0) ::close(master_);
    }
    std::unique_ptr<BackgroundProcess> Monitor(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", path_, "--speed", "9600", "monitor"});
        auto p = std::make_unique<BackgroundProcess>(BuiltProgram("lumenor-cli"), args);
        EXPECT_TRUE(p->WaitForErr("info: прослушивание " + path_ + ", 9600 бод")) << p->Output().Err;
        return p;
    }
    void Send(const Bytes& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Nothing came back to the line's end: the monitor never sent a byte, nor echoed one. (Once the
    // monitor has closed its end, the line's end reports the hang-up too.)
    void ExpectLineUntouched() {
        pollfd p{master_, POLLIN, 0};
        ::poll(&p, 1, 100);
        EXPECT_FALSE(p.revents & POLLIN);
    }

    const Bytes request = Wire(KindSerial, 1234, Cmd::ReadGroupAddressCounter, {});
    const Bytes answer = Wire(KindAnswer, 1234, Cmd::ReadGroupAddressCounter, BytesOf("02 01"));
    int master_ = -1;
    std::string path_;
};

TEST_F(CliMonitorTest, RowsAsFramesGoByWithTheAnswerTimeAndNothingSent) {
    const auto monitor = Monitor({"--count", "2"});
    Send(request);
    // The meter thinks a while, then its answer arrives in two pieces; the request's row waits for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const std::size_t half = answer.size() / 2;
    Send(Bytes(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(half)));
    Send(Bytes(answer.begin() + static_cast<std::ptrdiff_t>(half), answer.end()));
    const ProcessResult& r = monitor->Wait();
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> lines = Split(r.Out, '\n');
    ASSERT_EQ(lines.size(), 2u) << r.Out;
    const std::vector<std::string> sent = Split(lines[0], '\t'), heard = Split(lines[1], '\t');
    ASSERT_EQ(sent.size(), 8u);
    ASSERT_EQ(heard.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 1, sent.end()),
              (std::vector<std::string>{"request", "1234", "2D", GroupAddressTitle, "", "ok", HexOf(request)}));
    EXPECT_EQ(heard[Direction], "answer");
    EXPECT_EQ(heard[Title], GroupAddressTitle);
    EXPECT_EQ(heard[Status], "ok");
    EXPECT_EQ(heard[Hex], HexOf(answer)) << "one frame, not two pieces";
    int answerMs = -1;
    ASSERT_EQ(std::sscanf(heard[FieldsCell].c_str(), "через %d мс", &answerMs), 1) << heard[FieldsCell];
    EXPECT_GE(answerMs, 60);
    EXPECT_THAT(r.Err, HasSubstr("info: запросов 1, ответов 1, тайм-аутов 0, ошибок контрольной суммы 0, "
                                 "повторов 0, ошибок счетчика 0\n"));
    ExpectLineUntouched();
}

// Another master sets a password: the row shows it as the exchange log would, and no byte of it.
TEST_F(CliMonitorTest, APasswordHeardIsNeverPrinted) {
    const Bytes password = BytesOf("A5 80 B6 F7 C7 83 E9 8C");
    std::vector<std::size_t> origins;
    const Bytes frame = Wire(KindSerial, 1234, Cmd::WriteCounterSetupPersonalPassword1, password, &origins);
    std::string logged = LogBytesText(frame, RequestLogMask(Cmd::WriteCounterSetupPersonalPassword1, 8, origins));
    logged.pop_back();
    const auto monitor = Monitor({"--count", "1"});
    Send(frame);
    const ProcessResult& r = monitor->Wait();
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> cells = Split(Split(r.Out, '\n').at(0), '\t');
    ASSERT_EQ(cells.size(), 8u) << r.Out;
    EXPECT_EQ(cells[FieldsCell], "Пароль: **");
    EXPECT_EQ(cells[Hex], logged);
    for (const char* secret : {"A5", "B6", "C7", "E9"}) EXPECT_THAT(r.Out, Not(HasSubstr(secret)));
}

// A tap between the master and a simulated meter paced at 9600 bit/s, as one that copies a real
// line to the listener: the meter's answer comes in two halves 30 ms apart, a byte at a time.
TEST_F(CliMonitorTest, ASplitAnswerOnAPacedLineIsOneRow) {
    SimProcess sim({"--baud", "9600", "--fault", "0=split"});
    const int meter = ::open(sim.Device().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(meter, 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(meter, &tio), 0);
    ::cfmakeraw(&tio);
    ASSERT_EQ(::tcsetattr(meter, TCSANOW, &tio), 0);
    const auto monitor = Monitor({"--count", "2"});
    const Bytes check = Wire(KindSerial, 0, Cmd::CheckCounter, BytesOf("01"));
    ASSERT_EQ(::write(meter, check.data(), check.size()), static_cast<ssize_t>(check.size()));
    Send(check);
    Bytes heard;
    const auto answered = [&heard] {
        std::array<std::uint8_t, MaxDecodedFrame> decoded;
        std::size_t dataLength = 0, length = 0;
        return StateOf(CheckInBuffer(heard, dataLength, decoded, length)) == Complete;
    };
    std::size_t reads = 0;
    for (pollfd p{meter, POLLIN, 0}; !answered() && ::poll(&p, 1, 3000) == 1; ++reads) {
        std::uint8_t chunk[256];
        const ssize_t n = ::read(meter, chunk, sizeof chunk);
        ASSERT_GT(n, 0);
        Send(Bytes(chunk, chunk + n));
        heard.insert(heard.end(), chunk, chunk + n);
    }
    ::close(meter);
    ASSERT_GT(reads, 2u) << "the answer came in pieces";
    const ProcessResult& r = monitor->Wait();
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> lines = Split(r.Out, '\n');
    ASSERT_EQ(lines.size(), 2u) << r.Out;
    const std::vector<std::string> answer = Split(lines[1], '\t');
    ASSERT_EQ(answer.size(), 8u);
    EXPECT_EQ(answer[Direction], "answer");
    EXPECT_EQ(answer[Status], "ok");
    EXPECT_EQ(answer[Hex], HexOf(heard));
}

TEST_F(CliMonitorTest, CtrlCOrTheTimeEndsIt) {
    const auto interrupted = Monitor({"--csv"});
    Send(request);
    // Waiting for the row first makes sure that the request is counted before the interrupt
    // arrives. 50 is the kind column, present in CSV alone.
    ASSERT_TRUE(interrupted->WaitForOut("request,50,")) << interrupted->Output().Out;
    interrupted->Signal(SIGINT);
    const ProcessResult& r = interrupted->Wait();
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_THAT(r.Out, StartsWith(std::string(CsvHeaderLine) + "\n"));
    EXPECT_THAT(r.Err, HasSubstr("info: запросов 1, ответов 0,"));

    const auto timed = Monitor({"--seconds", "1"});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(timed->Wait().ExitCode, 0) << timed->Output().Err;
    // The clock starts here after the monitor has reported listening, so part of its second may
    // already be gone; 900 ms leaves room for that.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_EQ(timed->Output().Out, "");
    EXPECT_THAT(timed->Output().Err, HasSubstr("info: запросов 0, ответов 0,"));
    ExpectLineUntouched();
}

TEST_F(CliMonitorTest, APortThatGoesAwayEndsItWithAnError) {
    const auto monitor = Monitor({});
    ::close(master_);
    // Keeps TearDown from closing the same number twice, when it might already belong to another
    // descriptor.
    master_ = -1;
    const ProcessResult& r = monitor->Wait();
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_THAT(r.Err, HasSubstr("error: " + path_ + ": порт отключен\n"));
    EXPECT_THAT(r.Err, HasSubstr("info: запросов 0,"));
}

TEST_F(CliMonitorTest, APortThatCannotBeHeardOrBadArgumentsAreRefused) {
    const int end = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(end, 0);
    const HoldingProcess other(end);
    ::close(end);
    TempDir dir;
    const Refusal cases[] = {
        {{"--port", path_, "monitor", "--seconds=3"}, 1,
         "error: " + path_ + ": порт занят другой программой (sleep, pid " + std::to_string(other.Pid()) +
             "); чтобы слушать её линию, подключите второй адаптер к той же паре проводов\n"},
        {{"--port", dir.File("ttyNone"), "monitor"}, 1, "error: " + dir.File("ttyNone") + ": "},
        {{"--port", path_, "monitor", "--seconds", "0"}, 2, "error: --seconds must be a whole number of 1 or more"},
        {{"--port", path_, "monitor", "--seconds=1.5"}, 2, "error: --seconds must be"},
        {{"--port", path_, "monitor", "--count", "-1"}, 2, "error: --count must be a whole number of 1 or more"},
        {{"--port", path_, "monitor", "--count"}, 2, "error: --count must be"},
        {{"--port", path_, "monitor", "now"}, 2, "error: monitor takes [--seconds S] [--count N]"},
        {{"--port", path_, "monitor", "--csv=tab"}, 2, "error: monitor takes"},
    };
    ExpectRefusals(cases);
}

}  // namespace
}  // namespace lumenor::test
