// A log that the program will not write into (a link planted at its name, a file others may write)
// ends the command before anything goes on the line: an error line, exit 1, the link's target
// untouched, and the meter never asked.
#include <sys/stat.h>

#include <gmock/gmock.h>

#include <filesystem>

#include "CliFixture.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;

class CliExchangeLogTest : public CliFixture {};

TEST_F(CliExchangeLogTest, RefusedLogSendsNothing) {
    const std::string log = dir.File("exchange.log");
    const std::string target = dir.File("private.txt");
    const struct {
        const char* name;
        std::function<void()> plant;
        const char* reason;
    } cases[] = {
        {"link", [&] { std::filesystem::create_symlink(target, log); }, "на его месте символическая ссылка"},
        {"group-writable",
         [&] {
             WriteFile(log, "");
             ::chmod(log.c_str(), 0660);
         },
         "в него могут писать другие пользователи (chmod go-w снимает их право)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first check the meter hears is answered with a device error: a refused run that sent
        // its check would leave the next run a plain answer.
        SimProcess sim({"--fault", "0x00:1=error:0x0101"});
        WriteFile(target, "the technician's own\n");
        std::filesystem::remove(log);
        c.plant();

        const ProcessResult refused = Cli(sim.Device(), {"check"});
        EXPECT_EQ(refused.ExitCode, 1);
        EXPECT_EQ(refused.Out, "");
        EXPECT_EQ(refused.Err, "error: Файл журнала " + log + " не открыт: " + c.reason + "\n");
        EXPECT_EQ(ReadFile(target), "the technician's own\n");

        std::filesystem::remove(log);
        const ProcessResult next = Cli(sim.Device(), {"--tries", "1", "check"});
        EXPECT_EQ(next.ExitCode, 1);
        EXPECT_THAT(next.Err, HasSubstr("error: Не открыт нужный уровень доступа")) << "the meter's first check";
    }
}

}  // namespace
}  // namespace lumenor::test
