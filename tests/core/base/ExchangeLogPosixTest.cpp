// The exchange log shows every byte on the line: a new log is its owner's alone whatever the umask;
// a log that exists keeps the mode its owner gave it.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/ExchangeLog.h"
#include "support/ScopedUmask.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

namespace fs = std::filesystem;

TEST(ExchangeLogAccess, NewLogIsPrivateAnExistingOneKeepsItsMode) {
    constexpr auto rw = fs::perms::owner_read | fs::perms::owner_write;
    const struct {
        const char* name;
        bool exists;
        fs::perms expected;
    } cases[] = {
        {"new", false, rw},
        {"existing 0644", true, rw | fs::perms::group_read | fs::perms::others_read},
    };
    const ScopedUmask permissive(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string log = dir.File("lumenor.log");
        if (c.exists) {
            WriteFile(log, "old\r\n");
            fs::permissions(log, c.expected);
        }
        const std::uint8_t bytes[] = {0x01, 0x02};
        AppendLog(log, false, "Запрос:", bytes, EncodeDateTime(2014, 3, 7, 12, 0, 0, 0));
        EXPECT_EQ(fs::status(log).permissions() & fs::perms::all, c.expected);
        EXPECT_NE(ReadFile(log).find("01 02 \r\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace lumenor::test
