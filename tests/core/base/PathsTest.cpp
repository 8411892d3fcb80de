// Where the program's files go.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <thread>
#include <vector>

#include "base/FilePath.h"
#include "base/IniFile.h"
#include "base/Paths.h"
#include "link/LineRate.h"
#include "link/PortNames.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

TEST(Paths, SettingsAndLogFileNamesFollowTheProgramName) {
    TempDir dir;
    const std::string folder = dir.Path().string() + PathDelim;
    struct Case {
        const char* program;
        const char* ini;
    } cases[] = {{"tool.exe", "tool.ini"}, {"TOOL.EXE", "TOOL.ini"}, {"a.exe.bak", "a.ini"},
                 {"lumenor", "lumenor.ini"}, {"my.tool.bin", "my.tool.ini"}};
    for (const Case& c : cases) {
        const ProgramFiles f = DeriveProgramFiles(folder + c.program);
        EXPECT_EQ(f.IniName, folder + c.ini) << c.program;
        EXPECT_EQ(f.LogName, f.IniName.substr(0, f.IniName.size() - 3) + "log");
        EXPECT_EQ(f.MainPath, folder);
    }
}

// Each file lands beside the program or in the per-user folder by who can write where.
TEST(Paths, FilesGoWhereTheUserCanWriteThem) {
    enum Place { Beside, User };
    struct Case {
        const char* what;
        bool programFolderWritable;
        bool logWritable;       // an existing log beside the program (a folder stands in for one of another user)
        bool userFolderUsable;  // the user's data folder can be created and written
        Place ini, log, dat;
    } cases[] = {
        {"all can be written", true, true, true, Beside, Beside, User},
        {"program folder cannot be written", false, true, true, User, User, User},
        {"the log beside cannot be written", true, false, true, Beside, User, User},
        {"nowhere to go: everything stays", false, true, false, Beside, Beside, Beside},
        {"no user folder, writable program folder", true, true, false, Beside, Beside, Beside},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string program = c.programFolderWritable ? dir.File("bin") : dir.File("missing");
        std::filesystem::create_directories(dir.File("bin"));
        if (!c.logWritable) std::filesystem::create_directories(program + PathDelim + "lumenor.log");
        if (!c.userFolderUsable) WriteFile(dir.File("data"), "");  // a file where the folder should be
        ScopedEnv data(UserDataVariable, dir.File("data"));

        const ProgramFiles f = DeriveProgramFiles(program + PathDelim + "lumenor");
        const std::string userFolder = dir.File("data") + PathDelim + "Lumenor" + PathDelim;
        auto expected = [&](Place p, const char* ext) {
            return (p == Beside ? program + PathDelim : userFolder) + "lumenor" + ext;
        };
        EXPECT_EQ(f.IniName, expected(c.ini, ".ini")) << c.what;
        EXPECT_EQ(f.LogName, expected(c.log, ".log")) << c.what;
        EXPECT_EQ(f.TemplateName, expected(c.dat, ".dat")) << c.what;
    }
}

// Several lumenor-cli runs on a production line start at once: each must find the folder writable,
// or their logs would scatter between two folders. A scratch file already there stays untouched.
TEST(Paths, FolderCheckHoldsWhenProgramsCheckAtOnce) {
    TempDir dir;
    WriteFile(dir.File("temp1.tmp"), "kept");
    std::atomic<int> refused{0};
    std::latch start(4);
    std::vector<std::thread> programs;
    for (int i = 0; i < 4; ++i)
        programs.emplace_back([&] {
            start.arrive_and_wait();
            for (int k = 0; k < 500; ++k)
                if (!IsFolderWritable(dir.Path().string())) ++refused;
        });
    for (std::thread& t : programs) t.join();
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(ReadFile(dir.File("temp1.tmp")), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir.File("temp2.tmp")));
}

// Technicians keep the program in folders named in Russian: every file call takes the UTF-8 names
// (on Windows through their UTF-16 form, not the ANSI code page).
TEST(Paths, FilesInFoldersWithCyrillicNames) {
    TempDir dir;
    const std::string folder = dir.Path().string() + PathDelim + "Счётчики";
    std::filesystem::create_directories(FilePath(folder));
    const std::string userData = dir.Path().string() + PathDelim + "Данные";
    ScopedEnv data(UserDataVariable, userData);

    const ProgramFiles f = DeriveProgramFiles(folder + PathDelim + "люменор");
    EXPECT_EQ(f.IniName, folder + PathDelim + "люменор.ini");
    EXPECT_EQ(f.TemplateName, userData + PathDelim + "Lumenor" + PathDelim + "люменор.dat");
    ASSERT_TRUE(WriteFileAtomically(f.IniName, "[Общие]\r\nКлюч=значение\r\n"));
    EXPECT_TRUE(WriteFileAtomically(f.TemplateName, "шаблон", FileAccess::OwnerOnly));
    EXPECT_EQ(IniFile::Load(f.IniName).ReadString("Общие", "Ключ", ""), "значение");
    EXPECT_TRUE(CanWriteExisting(f.IniName));
    EXPECT_GT(GetFileSizeMB(f.TemplateName), 0.0);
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
}

TEST(PortNames, LineSpeedRule) {
    for (const int baud : {600, 1200, 2400, 4800, 9600}) EXPECT_EQ(LineBaudRate(baud), baud);
    for (const int baud : {0, 300, 19200, -1}) EXPECT_EQ(LineBaudRate(baud), 600);
}

}  // namespace
}  // namespace lumenor::test
