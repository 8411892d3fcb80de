// While a line is written the log keeps other writers out but never readers.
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

TEST(LogFile, HeldForWritingIsReadableButNotWritableByOthers) {
    test::TempDir dir;
    const std::string name = dir.File("lumenor.log");
    std::FILE* log = OpenLogForAppend(name);
    ASSERT_NE(log, nullptr);

    const HANDLE reader = OpenOther(name, GENERIC_READ);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    if (reader != INVALID_HANDLE_VALUE) ::CloseHandle(reader);
    const HANDLE writer = OpenOther(name, GENERIC_WRITE);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    // This error code tells a refusal by the open log apart from other causes, such as a missing
    // file or denied rights.
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Reached with a valid handle only if the check above failed; it must not stay open into the
    // last step.
    if (writer != INVALID_HANDLE_VALUE) ::CloseHandle(writer);

    std::fclose(log);
    const HANDLE after = OpenOther(name, GENERIC_WRITE);
    EXPECT_NE(after, INVALID_HANDLE_VALUE);  // closed: the next writer gets in
    if (after != INVALID_HANDLE_VALUE) ::CloseHandle(after);
}

}  // namespace
}  // namespace lumenor
