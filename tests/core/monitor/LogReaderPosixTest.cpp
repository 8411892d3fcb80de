// The exchange log behind a link is read; a device, which may never end, is not.
#include <gtest/gtest.h>

#include <filesystem>

#include "monitor/LogReader.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

TEST(LogReaderPosix, ALinkIsFollowedADeviceRefused) {
    TempDir dir;
    WriteFile(dir.File("real.log"), "05.03.2024 14:07:09.45\tОтвет:\tF7 \r\n");
    std::filesystem::create_symlink(dir.File("real.log"), dir.File("link.log"));
    int entries = 0;
    const LogVisitor visit{[&](const LogEntry&) { ++entries; }, {}};
    LogReadCounts counts;
    std::string error;
    EXPECT_TRUE(ReadExchangeLog(dir.File("link.log"), visit, counts, error)) << error;
    EXPECT_EQ(entries, 1);

    EXPECT_FALSE(ReadExchangeLog("/dev/zero", visit, counts, error));
    EXPECT_EQ(error, "/dev/zero: не обычный файл");
}

}  // namespace
}  // namespace lumenor::test
