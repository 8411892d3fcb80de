// A meter that answers 1.6 s after each request, against the 1.5 s the program waits: the meter is
// not read, but its answers are in the log as they came, and the person learns which setting
// raises the limit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliFixture.h"
#include "support/Process.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;

TEST(LateMeterCli, AnswersAfterTheLimitAreLoggedAndTheNoteNamesTheSetting) {
    TempDir dir;
    SimProcess sim({"--delay", "1600"});
    const ProcessResult r = RunProgram(BuiltProgram("lumenor-cli"), {"--port", sim.Device(), "--log",
                                       dir.File("exchange.log"), "--timeout", "1500", "--tries", "3", "check"});
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    EXPECT_THAT(r.Err, HasSubstr("error: Ошибка команды \"Проверить счетчик\"\n"));
    EXPECT_THAT(r.Err, HasSubstr("note: счетчик отвечает позже предела ожидания ответа 1500 мс (поздних ответов: "));
    EXPECT_THAT(r.Err, HasSubstr("предел задает --timeout MS или ключ Timeout в разделе [Settings] файла настроек "));
    // Each try's answer is received before the next try's request, right after its empty line.
    const std::vector<std::string> lines = Lines(ReadFile(dir.File("exchange.log")));
    int late = 0;
    for (std::size_t i = 1; i < lines.size(); ++i)
        late += lines[i - 1] == "\r" && lines[i].find("\tОтвет:\tF7 A0 ") != std::string::npos;
    EXPECT_GE(late, 2) << ReadFile(dir.File("exchange.log"));
}

}  // namespace
}  // namespace lumenor::test
