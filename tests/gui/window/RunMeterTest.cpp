// The window on a line of three meters: its run addresses the first by serial number unless the
// settings file chose a numbered mode of its own, and the file keeps the mode it had.
#include <QLineEdit>
#include <filesystem>
#include <QToolButton>

#include "MainFormFixture.h"

namespace lumenor::test {
namespace {

class RunMeterTest : public MainFormFixture {};

TEST_F(RunMeterTest, ReadsOneMeterOfTheLineAndLeavesTheFilesMode) {
    const struct {
        const char* name;
        std::string ini;
        const char* pressed;     // the mode button shown pressed
        const char* serial;      // the meter whose values page three shows
        const char* savedMode;   // written back on close
    } cases[] = {
        {"no settings file", "", "ModeBtn1_2", "3141592", "MainMode=0"},
        {"the file in the first mode", "[Settings]\r\nMainMode=0\r\n", "ModeBtn1_2", "3141592", "MainMode=0"},
        {"the file by system number", "[Settings]\r\nMainMode=2\r\nMainSystemNumber=25425794\r\n", "ModeBtn1_3",
         "3141594", "MainMode=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ini.empty()) std::filesystem::remove(IniFile());
        else WriteFile(IniFile(), c.ini);
        Open(true, 3);
        EXPECT_TRUE(Find<QToolButton>(c.pressed)->isChecked());
        Click("ReadBtn3");
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_EQ(Find<QLineEdit>("Edit3_1")->text().toStdString(), c.serial);
        EXPECT_TRUE(form->close());
        const std::string saved = ReadFile(IniFile());
        EXPECT_NE(saved.find(std::string(c.savedMode) + "\r\n"), std::string::npos) << saved;
        TearDown();
    }
}

}  // namespace
}  // namespace lumenor::test
