// Passwords off the command line: from the environment and, for "-", from standard input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/Process.h"
#include "support/TempDir.h"
#include "support/TerminalProcess.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs lumenor-cli with passwords that come from standard input, the environment or a terminal,
// and checks which one is used, when it is read and that it never shows. Cli adds a private log
// and keeps the caller's own password variables out; the port is left to each test. Tests that
// need a meter start a SimProcess with known passwords. The others name a port that does not
// exist, so the exit status and the absence of a log tell how far the program got. Terminal tests
// must wait for a prompt before typing.
class CliPasswordsTest : public ::testing::Test {
protected:
    ProcessResult Cli(std::vector<std::string> args, ProcessInput input = {}) {
        args.insert(args.begin(), {"--log", dir.File("exchange.log"), "--timeout", "1000"});
        // Variables the test's own environment might carry stay out unless a case sets them.
        for (const char* name : {"LUMENOR_PASSWORD", "LUMENOR_GROUP_PASSWORD"}) {
            // An entry sets the variable when it begins with the name and "="; rfind from position
            // 0 looks at the start alone.
            const bool set = std::any_of(input.Env.begin(), input.Env.end(),
                                         [&](const std::string& e) { return e.rfind(name + std::string("="), 0) == 0; });
            // A bare name, without "=", takes the variable out of the child's environment.
            if (!set) input.Env.push_back(name);
        }
        return RunProgram(BuiltProgram("lumenor-cli"), args, input);
    }
    TempDir dir;
};

TEST_F(CliPasswordsTest, MeterPasswordFromInputOrEnvironmentAndAnOptionWins) {
    WriteFile(dir.File("meter.ini"), "[Meter]\r\nPassword1=abc\r\n");
    // One simulator serves all the cases, since reading never changes its password.
    SimProcess sim({"--state", dir.File("meter.ini")});
    // The input pairs the text for standard input with the environment entries. An option beats
    // the variable in both directions: a wrong option fails despite a right variable, and a right
    // line from input works despite a wrong variable.
    struct Case {
        std::vector<std::string> args;
        ProcessInput input;
        int exitCode;
    } cases[] = {
        {{"--password", "-"}, {"abc\n", {}}, 0},
        {{"--password", "-"}, {"abc\r\n", {}}, 0},
        {{"--password", "-"}, {"abc", {}}, 0},  // last line without its end
        {{}, {"", {"LUMENOR_PASSWORD=abc"}}, 0},
        {{"--password", "wrong"}, {"", {"LUMENOR_PASSWORD=abc"}}, 1},
        {{"--password", "-"}, {"abc\n", {"LUMENOR_PASSWORD=wrong"}}, 0},
        {{"--password", "-", "--password", "abc"}, {"wrong\n", {}}, 0},  // the later option replaces the "-"
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--port", sim.Device()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("readings");
        const ProcessResult r = Cli(args, c.input);
        EXPECT_EQ(r.ExitCode, c.exitCode) << ::testing::PrintToString(c.args) << " " << r.Err;
    }
}

TEST_F(CliPasswordsTest, InputWithoutALineIsRefusedBeforeAnythingIsSent) {
    // In the last case two "-" share an input of one line: the first new password takes "one" and
    // the second finds nothing, so the message names NEW2.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string err;
    } cases[] = {
        {{"--password", "-", "check"}, "", "error: no line on standard input for --password\n"},
        {{"--group", "258", "--group-password", "-", "group", "address", "1000"}, "",
         "error: no line on standard input for --group-password\n"},
        {{"set-password2", "-"}, "", "error: no line on standard input for set-password2 TEXT\n"},
        {{"--group", "258", "--group-password", "g", "group", "all", "-", "-", "1000"}, "one\n",
         "error: no line on standard input for group all NEW2\n"},
    };
    for (const Case& c : cases) {
        // Opening this port would fail with another message, so the exact error below shows that
        // input is read before the port is touched.
        std::vector<std::string> args{"--port", dir.File("ttyNone")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = Cli(args, {c.input, {}});
        EXPECT_EQ(r.ExitCode, 2) << c.err;
        EXPECT_EQ(r.Err, c.err);
        // The log file is not even created, which is stronger than finding it empty.
        EXPECT_FALSE(std::filesystem::exists(dir.File("exchange.log"))) << c.err;
    }
}

// Lines are taken in command-line order: the current password first, then the new one.
TEST_F(CliPasswordsTest, NewPasswordsFromInput) {
    WriteFile(dir.File("meter.ini"),
              "[Meter]\r\nPassword1=abc\r\nGroupAddress=258\r\nGroupPassword1=secret12\r\n");
    SimProcess sim({"--state", dir.File("meter.ini"), "--save", dir.File("after.ini")});
    // The first line, abc, is the current password and the second the new one. Their line ends
    // differ on purpose of the check: neither "\r\n" nor "\n" may become part of a password.
    const ProcessResult meter = Cli({"--port", sim.Device(), "--password", "-", "set-password1", "-"},
                                    {"abc\r\nnewpass\n", {}});
    EXPECT_EQ(meter.ExitCode, 0) << meter.Err;
    // The order of these commands matters: this one moves the meter from group 258 to 1000, so the
    // next must call it by 1000.
    const ProcessResult address = Cli({"--port", sim.Device(), "--group", "258", "group", "address", "1000"},
                                      {"", {"LUMENOR_GROUP_PASSWORD=secret12"}});
    EXPECT_EQ(address.ExitCode, 0) << address.Err;
    const ProcessResult group =
        Cli({"--port", sim.Device(), "--group", "1000", "--group-password", "-", "group", "password1", "-"},
            {"secret12\nnewgroup\n", {}});
    EXPECT_EQ(group.ExitCode, 0) << group.Err;

    EXPECT_EQ(sim.Stop(), 0);
    const std::string saved = ReadFile(dir.File("after.ini"));
    // The leading line break ties the match to the start of a line; otherwise the tail of
    // GroupPassword1 would match as well.
    EXPECT_THAT(saved, HasSubstr("\r\nPassword1=newpass\r\n"));
    EXPECT_THAT(saved, HasSubstr("GroupAddress=1000\r\n"));
    EXPECT_THAT(saved, HasSubstr("GroupPassword1=newgroup\r\n"));
}

// A person at a terminal: every password is asked for, nothing typed shows, a new one is typed twice.
TEST_F(CliPasswordsTest, TerminalAsksWithoutEcho) {
    TerminalProcess typed(BuiltProgram("lumenor-cli"), {"--port", dir.File("ttyNone"), "--log", dir.File("exchange.log"),
                                                        "--password", "-", "set-password1", "-"});
    // Enter sends "\r" on a terminal. The current password is asked for once, the new one twice.
    const std::pair<const char*, const char*> dialogue[] = {
        {"--password: ", "s3cr3tA\r"}, {"set-password1 TEXT: ", "n3wB\r"}, {"set-password1 TEXT again: ", "n3wB\r"}};
    for (const auto& [prompt, keys] : dialogue) {
        // The prompt has to be there before the echo is tested or a key is sent: keys that arrive
        // while the echo is still on would show on the screen.
        ASSERT_TRUE(typed.WaitFor(prompt)) << typed.Screen();
        EXPECT_FALSE(typed.Echoes()) << prompt;
        typed.Type(keys);
    }
    // Status 1 is the failed port, reached after all three entries were accepted; refused input
    // would give 2.
    EXPECT_EQ(typed.Wait(), 1) << "all read, then the port failed: " << typed.Screen();
    EXPECT_THAT(typed.Screen(), HasSubstr("error: Ошибка инициализации порта"));
    EXPECT_THAT(typed.Screen(), Not(HasSubstr("s3cr3tA")));
    EXPECT_THAT(typed.Screen(), Not(HasSubstr("n3wB")));
    EXPECT_TRUE(typed.Echoes()) << "the terminal gets its echo back";
}

// A crash while a password is held must leave no core file holding it.
TEST_F(CliPasswordsTest, NoCoreDumpWhileAPasswordIsRead) {
    TerminalProcess typed(BuiltProgram("lumenor-cli"), {"--port", dir.File("ttyNone"), "--log", dir.File("exchange.log"),
                                                        "--password", "-", "check"});
    ASSERT_TRUE(typed.WaitFor("--password: ")) << typed.Screen();
    EXPECT_EQ(ProcessLimit(typed.Pid(), "Max core file size"), "Max core file size 0 0 bytes");
    typed.Type("\x03");
    EXPECT_EQ(typed.Wait(), 2) << typed.Screen();
}

TEST_F(CliPasswordsTest, TerminalRefusesDifferentEntriesAndCtrlCWithTheEchoBack) {
    // "\x03" is the character that Ctrl+C sends. The first case gets as far as the repeated entry,
    // the second stops at the first prompt.
    struct Case {
        std::vector<std::pair<std::string, std::string>> dialogue;  // prompt, keys typed
        std::string error;
    } cases[] = {
        {{{"--password: ", "old\r"}, {"TEXT: ", "n3wB\r"}, {"TEXT again: ", "n3wC\r"}},
         "error: the two entries of set-password1 TEXT differ"},
        {{{"--password: ", "\x03"}}, "error: interrupted while reading --password"},
    };
    for (const Case& c : cases) {
        TerminalProcess typed(BuiltProgram("lumenor-cli"), {"--port", dir.File("ttyNone"), "--log", dir.File("exchange.log"),
                                                            "--password", "-", "set-password1", "-"});
        for (const auto& [prompt, keys] : c.dialogue) {
            ASSERT_TRUE(typed.WaitFor(prompt)) << typed.Screen();
            typed.Type(keys);
        }
        EXPECT_EQ(typed.Wait(), 2) << typed.Screen();
        EXPECT_THAT(typed.Screen(), HasSubstr(c.error));
        // The echo must return on these early ends too, or the user's shell would be left not
        // showing what is typed.
        EXPECT_TRUE(typed.Echoes()) << c.error;
        EXPECT_FALSE(std::filesystem::exists(dir.File("exchange.log"))) << c.error;
    }
}

}  // namespace
}  // namespace lumenor::test
