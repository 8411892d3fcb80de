// decode-log opens its file once, without following a link at its name and without waiting on a
// pipe: a link, a device (which may never end) and a pipe with no writer are refused at once.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "monitor/LogReader.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

TEST(LogReaderPosix, ALinkADeviceAndAPipeAreRefused) {
    TempDir dir;
    WriteFile(dir.File("real.log"), "05.03.2024 14:07:09.45\tОтвет:\tF7 \r\n");
    std::filesystem::create_symlink(dir.File("real.log"), dir.File("link.log"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.log").c_str(), 0600), 0);
    const struct {
        std::string file;
        std::string error;  // empty: read
    } cases[] = {
        {dir.File("real.log"), ""},
        {dir.File("link.log"), dir.File("link.log") + ": символическая ссылка, а не файл журнала"},
        {"/dev/zero", "/dev/zero: не обычный файл"},
        {dir.File("pipe.log"), dir.File("pipe.log") + ": не обычный файл"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        int entries = 0;
        const LogVisitor visit{[&](const LogEntry&) { ++entries; }, {}};
        LogReadCounts counts;
        std::string error;
        EXPECT_EQ(ReadExchangeLog(c.file, visit, counts, error), c.error.empty());
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(entries, c.error.empty() ? 1 : 0);
    }
}

}  // namespace
}  // namespace lumenor::test
