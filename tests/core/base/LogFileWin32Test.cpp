// While a line is written the log keeps nobody out: another program appending its own lines is
// never made to wait, nor is this one by it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "base/LogFile.h"
#include "base/WideText.h"
#include "support/TempDir.h"

namespace lumenor {
namespace {

// Shares reading, writing and deleting itself, so a refusal comes from the way the log's own
// handle was opened and not from this second one.
HANDLE OpenOther(const std::string& name, DWORD access) {
    return ::CreateFileW(WideFromUtf8(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(LogFile, HeldForWritingKeepsNeitherReadersNorWritersOut) {
    test::TempDir dir;
    const std::string name = dir.File("lumenor.log");
    LogRefusal refusal = LogRefusal::None;
    std::FILE* log = OpenLogForAppend(name, 1024, refusal);
    ASSERT_NE(log, nullptr);

    for (const DWORD access : {DWORD{GENERIC_READ}, DWORD{GENERIC_WRITE}}) {
        const HANDLE other = OpenOther(name, access);
        EXPECT_NE(other, INVALID_HANDLE_VALUE) << access;
        if (other != INVALID_HANDLE_VALUE) ::CloseHandle(other);
    }
    std::FILE* second = OpenLogForAppend(name, 1024, refusal);
    EXPECT_NE(second, nullptr);
    if (second) std::fclose(second);
    std::fclose(log);
}

}  // namespace
}  // namespace lumenor
