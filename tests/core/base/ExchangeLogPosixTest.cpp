// The exchange log shows every byte on the line: a new log is its owner's alone whatever the umask;
// a log that exists keeps the mode its owner gave it. Nothing someone else planted at its name (a
// link, a pipe, a file that others may write) ever receives a line, and a lock that someone else
// holds on it keeps nobody waiting.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "base/ExchangeLog.h"
#include "support/ScopedUmask.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

namespace fs = std::filesystem;

const std::uint8_t Bytes[] = {0x01, 0x02};
const TDateTime Stamp = EncodeDateTime(2014, 3, 7, 12, 0, 0, 0);

void Append(const std::string& log) { AppendLog(log, false, "Запрос:", Bytes, Stamp); }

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
        EXPECT_EQ(ExchangeLogRefusal(log), "");
        Append(log);
        EXPECT_EQ(fs::status(log).permissions() & fs::perms::all, c.expected);
        EXPECT_NE(ReadFile(log).find("01 02 \r\n"), std::string::npos);
    }
}

// Each planted thing is refused with its reason, before the operation (ExchangeLogRefusal) and at
// any line, and whatever a link points to stays as it was.
TEST(ExchangeLogAccess, WhatAnotherUserCouldHavePlantedIsRefused) {
    const struct {
        const char* name;
        std::function<void(const std::string& log, const std::string& target)> plant;
        const char* reason;
    } cases[] = {
        {"link to a file", [](auto& log, auto& target) { fs::create_symlink(target, log); },
         "на его месте символическая ссылка"},
        {"link to nothing yet", [](auto& log, auto&) { fs::create_symlink("/nonexistent/lumenor-target", log); },
         "на его месте символическая ссылка"},
        {"pipe", [](auto& log, auto&) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }, "это не обычный файл"},
        {"folder", [](auto& log, auto&) { fs::create_directory(log); }, "это не обычный файл"},
        {"group-writable file",
         [](auto& log, auto&) {
             WriteFile(log, "");
             ::chmod(log.c_str(), 0620);
         },
         "в него могут писать другие пользователи (chmod go-w снимает их право)"},
        {"file anyone may write",
         [](auto& log, auto&) {
             WriteFile(log, "");
             ::chmod(log.c_str(), 0666);
         },
         "в него могут писать другие пользователи (chmod go-w снимает их право)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string log = dir.File("lumenor.log");
        const std::string target = dir.File("private.txt");
        WriteFile(target, "the technician's own\n");
        ::chmod(target.c_str(), 0600);
        c.plant(log, target);

        const std::string refusal = "Файл журнала " + log + " не открыт: " + c.reason;
        EXPECT_EQ(ExchangeLogRefusal(log), refusal);
        try {
            Append(log);
            ADD_FAILURE() << "a line was appended";
        } catch (const LogError& e) {
            EXPECT_EQ(std::string(e.what()), refusal);
        }
        EXPECT_EQ(ReadFile(target), "the technician's own\n");
        EXPECT_FALSE(fs::exists("/nonexistent/lumenor-target"));
    }
    // The null device, named by a run that wants no log, is the one device taken.
    EXPECT_EQ(ExchangeLogRefusal("/dev/null"), "");
    EXPECT_NO_THROW(Append("/dev/null"));
}

TEST(ExchangeLogAccess, AnotherUsersFileIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    TempDir dir;
    const std::string log = dir.File("lumenor.log");
    WriteFile(log, "");
    ASSERT_EQ(::chown(log.c_str(), 65534, 65534), 0);
    ::chmod(log.c_str(), 0600);
    EXPECT_EQ(ExchangeLogRefusal(log), "Файл журнала " + log + " не открыт: он принадлежит другому пользователю");
    EXPECT_THROW(Append(log), LogError);
    EXPECT_EQ(fs::file_size(log), 0u);
}

// Another program holding an exclusive lock on a shared log must not stop an operation mid-exchange.
TEST(ExchangeLogAccess, ALockHeldByAnotherProgramKeepsNobodyWaiting) {
    TempDir dir;
    const std::string log = dir.File("lumenor.log");
    WriteFile(log, "");
    const int other = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);

    auto appended = std::async(std::launch::async, [&] { Append(log); });
    // Bounded only so that a waiting append fails the test instead of hanging it.
    const bool done = appended.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    ::flock(other, LOCK_UN);
    ::close(other);
    appended.get();
    EXPECT_TRUE(done) << "the line waited for the other program's lock";
    EXPECT_NE(ReadFile(log).find("01 02 \r\n"), std::string::npos);
}

}  // namespace
}  // namespace lumenor::test
