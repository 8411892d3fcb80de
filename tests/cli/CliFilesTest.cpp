// Where lumenor-cli finds the window's settings file and keeps the exchange log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "Cli.h"
#include "support/Process.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;

// Installed where its user cannot write (a folder that does not exist stands in for /usr/bin), the
// program reads its settings from and logs into the per-user folder instead of failing.
TEST(CliFiles, SettingsAndLogInTheUserFolderWhenTheProgramFolderCannotBeWritten) {
    TempDir dir;
    ScopedEnv data("XDG_DATA_HOME", dir.File("data"));
    SimProcess sim;
    std::filesystem::create_directories(dir.File("data/Lumenor"));
    WriteFile(dir.File("data/Lumenor/lumenor.ini"), "[Ports]\r\nCOM7=" + sim.Device() + "\r\n");

    std::istringstream in;
    std::ostringstream out, err;
    const int status = cli::RunCli({"--port", "COM7", "--timeout", "1000", "check"}, dir.File("usr/bin/lumenor-cli"),
                                   {in, out, err});
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(out.str(), "Серийный номер\t3141592\n");
    EXPECT_THAT(ReadFile(dir.File("data/Lumenor/lumenor.log")), HasSubstr("\tЗапрос:\t"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("usr")));
}

// The window keeps its chosen channel in the settings file; a port named on the command line is the
// line all the same, without the window's gateway or number to dial.
TEST(CliFiles, APortNamedOnTheCommandLineGoesBeforeTheWindowsChannel) {
    SimProcess sim;
    for (const char* channel : {"Kind=tcp\r\nHost=127.0.0.1\r\nPort=9\r\n", "Kind=dial\r\nNumber=123\r\n"}) {
        TempDir dir;
        ScopedEnv data("XDG_DATA_HOME", dir.File("data"));
        std::filesystem::create_directories(dir.File("data/Lumenor"));
        WriteFile(dir.File("data/Lumenor/lumenor.ini"),
                  "[Ports]\r\nCOM7=" + sim.Device() + "\r\n[Channel]\r\n" + channel);
        std::istringstream in;
        std::ostringstream out, err;
        const int status = cli::RunCli({"--port", "COM7", "--timeout", "1000", "check"},
                                       dir.File("usr/bin/lumenor-cli"), {in, out, err});
        EXPECT_EQ(status, 0) << channel << err.str();
        EXPECT_EQ(out.str(), "Серийный номер\t3141592\n") << channel;
    }
}

}  // namespace
}  // namespace lumenor::test
