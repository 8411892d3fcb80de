// Where the program's files go.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Paths.h"
#include "link/Comm.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

TEST(Paths, SettingsAndLogFileNamesFollowTheProgramName) {
    struct Case {
        const char* program;
        const char* ini;
    } cases[] = {{"/opt/x/tool.exe", "/opt/x/tool.ini"},   {"/opt/x/TOOL.EXE", "/opt/x/TOOL.ini"},
                 {"/opt/x/a.exe.bak", "/opt/x/a.ini"},     {"/opt/x/lumenor", "/opt/x/lumenor.ini"},
                 {"/opt/x/my.tool.bin", "/opt/x/my.tool.ini"}};
    for (const Case& c : cases) {
        const ProgramFiles f = DeriveProgramFiles(c.program);
        EXPECT_EQ(f.IniName, c.ini) << c.program;
        EXPECT_EQ(f.LogName, f.IniName.substr(0, f.IniName.size() - 3) + "log");
        EXPECT_EQ(f.MainPath, "/opt/x/");
    }
}

TEST(Paths, TemplateGoesToTheUserDataFolderWhenItCanBeWritten) {
    TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(DeriveProgramFiles("/opt/x/lumenor").TemplateName, dir.File("Lumenor/lumenor.dat"));

    // A data folder that is a file cannot hold anything: the template stays beside the program.
    WriteFile(dir.File("blocked"), "");
    setenv("XDG_DATA_HOME", dir.File("blocked").c_str(), 1);
    EXPECT_EQ(DeriveProgramFiles("/opt/x/lumenor").TemplateName, "/opt/x/lumenor.dat");
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

TEST(Paths, FileSizeInMebibytes) {
    TempDir dir;
    EXPECT_EQ(GetFileSizeMB(dir.File("none")), 0.0);
    WriteFile(dir.File("f"), "");
    std::filesystem::resize_file(dir.File("f"), 3 * 1024 * 1024 / 2);
    EXPECT_DOUBLE_EQ(GetFileSizeMB(dir.File("f")), 1.5);
    EXPECT_TRUE(IsFolderWritable(dir.Path().string()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path().string() + "/") == false);  // only "f" remains
}

TEST(PortNames, PathsAndMappedNamesWinOverTheDefaultRule) {
    const std::map<int, std::string> ports{{3, "/dev/ttyUSB7"}};
    EXPECT_EQ(ResolvePortDevice("/dev/pts/4", ports), "/dev/pts/4");
    EXPECT_EQ(ResolvePortDevice("COM3", ports), "/dev/ttyUSB7");
    EXPECT_EQ(ResolvePortDevice("com3", ports), "/dev/ttyUSB7");
    // Without a mapping a numbered port is some serial device of this machine.
    EXPECT_EQ(ResolvePortDevice("COM1", {}).rfind("/dev/tty", 0), 0u);
}

TEST(PortNames, LineSpeedRule) {
    for (const int baud : {600, 1200, 2400, 4800, 9600}) EXPECT_EQ(LineBaudRate(baud), baud);
    for (const int baud : {0, 300, 19200, -1}) EXPECT_EQ(LineBaudRate(baud), 600);
}

}  // namespace
}  // namespace lumenor::test
