// A list file is opened once without following a link at its name or waiting on a pipe, and the
// refusal says which it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "batch/SerialList.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

TEST(SerialListPosix, ALinkOrAPipeIsRefusedWithItsMessage) {
    TempDir dir;
    WriteFile(dir.File("real.txt"), "1001\n");
    std::filesystem::create_symlink(dir.File("real.txt"), dir.File("link.txt"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.txt").c_str(), 0600), 0);
    const struct {
        std::string name;
        std::string error;
    } cases[] = {
        {dir.File("link.txt"), "\"" + dir.File("link.txt") + "\" - символическая ссылка, а не файл списка серийных номеров"},
        {dir.File("pipe.txt"),
         "\"" + dir.File("pipe.txt") + "\" - не обычный файл (устройство или канал), а не файл списка серийных номеров"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_TRUE(ReadSerialListFile(c.name, error).empty()) << c.name;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace lumenor::test
