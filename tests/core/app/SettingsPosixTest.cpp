// A settings file is opened once without following a link at its name or waiting on a pipe: the
// start values stay, and the person is told why the file was not read.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Settings.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

TEST(SettingsPosix, ALinkOrAPipeAtTheNameKeepsTheStartValuesWithANote) {
    TempDir dir;
    WriteFile(dir.File("other.ini"), "[Settings]\r\nCOM=3\r\nTimeout=700\r\n");
    std::filesystem::create_symlink(dir.File("other.ini"), dir.File("link.ini"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.ini").c_str(), 0600), 0);
    const struct {
        std::string file;
        std::string note;
    } cases[] = {
        {dir.File("other.ini"), ""},
        {dir.File("link.ini"),
         "Файл настроек " + dir.File("link.ini") + " не прочитан (символическая ссылка): взяты начальные значения"},
        {dir.File("pipe.ini"),
         "Файл настроек " + dir.File("pipe.ini") + " не прочитан (не обычный файл): взяты начальные значения"},
        {dir.File("missing.ini"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        AppSettings s;
        EXPECT_EQ(LoadIni(c.file, s), c.note);
        const bool read = c.file == dir.File("other.ini");
        EXPECT_EQ(s.ComPort, read ? 3 : 1);
        EXPECT_EQ(s.MaxTimeout, read ? 700 : 1500);
    }
}

}  // namespace
}  // namespace lumenor::test
