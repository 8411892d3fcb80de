// The meter's line goes away in the middle of an answer (lumenor-sim's vanish fault hangs the
// line up under the program, as a pulled USB adapter does): lumenor-cli ends at once with the port
// error instead of waiting out its tries.
#include <gtest/gtest.h>

#include <chrono>

#include "support/Process.h"
#include "support/RequestCodes.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

TEST(VanishingMeterCli, TheCommandEndsAtOnceWithThePortError) {
    TempDir dir;
    SimProcess sim({"--fault", "0x00=vanish"});
    const auto start = std::chrono::steady_clock::now();
    // Answer limits far longer than the test may take: only noticing the loss ends the wait in time.
    const ProcessResult r = RunProgram(BuiltProgram("lumenor-cli"), {"--port", sim.Device(), "--log",
                                                                     dir.File("exchange.log"), "--timeout", "20000",
                                                                     "--tries", "3", "check"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("note: " + sim.Device() + ": порт отключен\n"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("error: Ошибка команды \"Проверить счетчик\"\n"), std::string::npos) << r.Err;
    EXPECT_EQ(RequestCodesOf(ReadFile(dir.File("exchange.log"))), std::vector<int>{0x00}) << "not tried again";
    EXPECT_EQ(sim.Stop(), 0) << "the simulator ends with its line";
}

}  // namespace
}  // namespace lumenor::test
