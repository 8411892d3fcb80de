// A list file is opened once without following a link at its name or waiting on a pipe, and the
// refusal says which it was.
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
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

// A list that holds a password is read only when its user alone may read it, as ssh takes a key.
TEST(SerialListPosix, AListWithAPasswordIsRefusedWhenAnotherUserMayReadIt) {
    TempDir dir;
    const struct {
        const char* Text;
        ::mode_t Mode;
        bool Taken;
    } cases[] = {
        {"1001 secret77\n", 0600, true},
        {"1001 secret77\n", 0400, true},
        {"1001 secret77\n", 0640, false},
        {"1001 secret77\n", 0604, false},
        {"1001\n", 0644, true},  // no password: anyone may read the serial numbers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " " + std::to_string(c.Mode));
        const std::string file = dir.File("list.txt");
        std::filesystem::remove(file);
        WriteFile(file, c.Text);
        ASSERT_EQ(::chmod(file.c_str(), c.Mode), 0);
        std::string error;
        const MeterList list = ReadMeterListFile(file, error);
        EXPECT_EQ(list.Serials.empty(), !c.Taken);
        if (c.Taken) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(error, "Файл списка серийных номеров \"" + file +
                                 "\" хранит пароли, а прочитать его может не только его владелец: такой файл "
                                 "должен быть доступен только вам (chmod 600)");
        }
    }
}

// Another user's file is refused whatever its mode: its owner may read it, or let others.
TEST(SerialListPosix, AListWithAPasswordInAnotherUsersFileIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
    TempDir dir;
    const std::string file = dir.File("list.txt");
    WriteFile(file, "1001 secret77\n");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    std::string error;
    EXPECT_TRUE(ReadMeterListFile(file, error).Serials.empty());
    EXPECT_THAT(error, ::testing::HasSubstr("хранит пароли"));
}

TEST(SerialListPosix, AnEmptyFileAndTheNullDeviceAreAnEmptyList) {
    TempDir dir;
    WriteFile(dir.File("empty.txt"), "");
    for (const std::string& name : {dir.File("empty.txt"), std::string("/dev/null")}) {
        std::string error;
        EXPECT_TRUE(ReadMeterListFile(name, error).Serials.empty());
        EXPECT_EQ(error, "Список серийных номеров \"" + name + "\": пустой список");
    }
}

}  // namespace
}  // namespace lumenor::test
