// The settings file: missing keys, corrections, the saved order and what other lines keep.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/IniFile.h"
#include "app/Settings.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

// With no file the fields keep the values of a fresh AppSettings and the callback does not run.
// These start values differ from the defaults for missing keys: ComSpeed is 9600 here but 2400
// when a file lacks the key.
TEST(Settings, MissingFileKeepsTheStartValues) {
    TempDir dir;
    AppSettings s;
    bool hookRan = false;
    LoadIni(dir.File("none.ini"), s, [&] { hookRan = true; });
    EXPECT_FALSE(hookRan);
    EXPECT_EQ(s.ComPort, 1);
    EXPECT_EQ(s.ComSpeed, 9600);
    EXPECT_EQ(s.MaxTimeout, 1500);
    EXPECT_EQ(s.MaxTries, 5);
    EXPECT_EQ(s.EraseTimeout, 10000);
}

// A settings file that cannot be read whole is refused whole: the start values stay, as with no
// file; garbage between keys (binary bytes, a line of a megabyte) does not hide the keys around it.
TEST(Settings, HostileFilesLoadTheirKeysOrAreRefusedWhole) {
    TempDir dir;
    const std::string keys = "[Settings]\r\nCOM=3\r\nTimeout=700\r\n";
    // The length 8 is given because the text begins with a zero byte, which would otherwise end it
    // at once. The run of 1 << 20 letters makes a single line of 1048576 characters.
    const std::string garbage = std::string("\0\xFF[\x01=\x80\r\n", 8) + std::string(1 << 20, 'x') + "\r\n";
    WriteFile(dir.File("oversized.ini"), keys);
    std::filesystem::resize_file(dir.File("oversized.ini"), IniFile::MaxFileSize + 1);  // zeros after the keys
    std::filesystem::create_directory(dir.File("folder.ini"));
    // Timeout stands after the long line, so reading 700 proves that the reader finds the next
    // line start again.
    WriteFile(dir.File("garbage.ini"), "[Settings]\r\nCOM=3\r\n" + garbage + "Timeout=700\r\n" + garbage);
    // The values 1 and 1500 are the start values, so they show that nothing was taken from a
    // refused file, though oversized.ini begins with valid keys.
    const struct {
        const char* file;
        int com, timeout;
    } cases[] = {{"oversized.ini", 1, 1500}, {"folder.ini", 1, 1500}, {"garbage.ini", 3, 700}};
    for (const auto& c : cases) {
        AppSettings s;
        LoadIni(dir.File(c.file), s);
        EXPECT_EQ(s.ComPort, c.com) << c.file;
        EXPECT_EQ(s.MaxTimeout, c.timeout) << c.file;
    }
}

// Once a file is read, a key it lacks takes the loader's default, not the value the field had:
// ComSpeed goes from 9600 to 2400 and MaxTimeout from 1500 to 5000. The address is the exception
// and keeps its 77.
TEST(Settings, MissingKeysTakeTheirOwnDefaults) {
    TempDir dir;
    WriteFile(dir.File("a.ini"), "[Settings]\r\nCOM=3\r\n");
    AppSettings s;
    s.MainSerialNumber = 77;
    LoadIni(dir.File("a.ini"), s);
    EXPECT_EQ(s.ComPort, 3);
    EXPECT_EQ(s.ComSpeed, 2400);
    EXPECT_EQ(s.MaxTimeout, 5000);
    EXPECT_EQ(s.Cz_const, 13492);
    EXPECT_TRUE(s.AutoLoadTemplate);
    EXPECT_EQ(s.MainSerialNumber, 77u) << "an empty address keeps the field";
}

// Numbers below a lower limit are raised to it: 1 for MaxTries and Cz, 10 for Timeout, 100 for
// EraseTimeout. Text that is no number gives 0 for COM, and hexadecimal is accepted, so 0x20 reads
// as 2 * 16 = 32.
TEST(Settings, ValuesAreCorrectedAfterReading) {
    struct Case {
        const char* line;
        // A pointer to member lets one loop check a different int field in each case.
        int AppSettings::*field;
        int expected;
    } cases[] = {
        {"MaxTries=0", &AppSettings::MaxTries, 1},     {"MaxTries=-3", &AppSettings::MaxTries, 1},
        {"Timeout=5", &AppSettings::MaxTimeout, 10},   {"EraseTimeout=50", &AppSettings::EraseTimeout, 100},
        {"Cz=0", &AppSettings::Cz_const, 1},           {"COM=15", &AppSettings::ComPort, 15},
        {"ComSpeed=19200", &AppSettings::ComSpeed, 19200}, 
        {"COM=abc", &AppSettings::ComPort, 0},         {"Timeout=0x20", &AppSettings::MaxTimeout, 32},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.File("a.ini"), std::string("[Settings]\r\n") + c.line + "\r\n");
        AppSettings s;
        LoadIni(dir.File("a.ini"), s);
        EXPECT_EQ(s.*c.field, c.expected) << c.line;
    }
    // A mode no button stands for is kept as its number.
    TempDir dir;
    WriteFile(dir.File("a.ini"), "[Settings]\r\nMainMode=3\r\n");
    AppSettings s;
    LoadIni(dir.File("a.ini"), s);
    EXPECT_EQ(static_cast<int>(s.MainMode), 3);
}

// The largest accepted address is 4294967295, the top of 32 bits; one more is ignored rather than
// wrapped to 0. A plain "0" is a real value and replaces the field, so 0 cannot serve as a sign of
// a failed read.
TEST(Settings, AddressTextsOutsideTheRangeAreIgnored) {
    struct Case {
        const char* text;
        std::uint32_t expected;
    } cases[] = {{"4294967295", 4294967295u}, {"4294967296", 5}, {"-1", 5}, {"12x", 5}, {"", 5}, {"0", 0}};
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.File("a.ini"), std::string("[Settings]\r\nMainSerialNumber=") + c.text + "\r\n");
        AppSettings s;
        // No case holds 5 as its text, so finding 5 afterwards means that the field was left
        // alone.
        s.MainSerialNumber = 5;
        LoadIni(dir.File("a.ini"), s);
        EXPECT_EQ(s.MainSerialNumber, c.expected) << c.text;
    }
}

// An address is written when the addressing mode uses it. The start mode 0 uses neither, so 123
// and 456 are both saved as empty text.
TEST(Settings, SaveWritesKeysInOrderAndEmptiesUnusedAddresses) {
    TempDir dir;
    AppSettings s;
    s.MainSerialNumber = 123;
    s.MainSystemNumber = 456;
    ASSERT_TRUE(SaveIni(dir.File("a.ini"), s));
    EXPECT_EQ(ReadFile(dir.File("a.ini")),
              "[Settings]\r\nCOM=1\r\nComSpeed=9600\r\nStarting=0\r\nDebug=0\r\nAutoLoadTemplate=0\r\n"
              "Cz=13492\r\nMainMode=0\r\nMainSerialNumber=\r\nMainSystemNumber=\r\nMaxTries=5\r\n"
              "Timeout=1500\r\nEraseTimeout=10000\r\n");
    // A fresh object has 0 in both addresses, and empty text leaves a field as it is, so 0 shows
    // that neither number reached the file.
    AppSettings back;
    LoadIni(dir.File("a.ini"), back);
    EXPECT_EQ(back.MainSerialNumber, 0u);
    EXPECT_EQ(back.MainSystemNumber, 0u);

    // With this mode the system number is in use, so the same 456 now survives saving and loading.
    s.MainMode = AddressingMode::SystemNumber;
    ASSERT_TRUE(SaveIni(dir.File("a.ini"), s));
    LoadIni(dir.File("a.ini"), back);
    EXPECT_EQ(back.MainSystemNumber, 456u);
}

// Saving edits the existing text. The section is matched as [settings] in lower case, Timeout and
// COM stay where they were, and the unknown Mine is kept. Missing keys are added in the usual
// order at the end of that section, before [Other]; a key added after it would belong to the wrong
// section.
TEST(Settings, SaveKeepsThePlaceOfKnownKeysAndEverythingElse) {
    TempDir dir;
    WriteFile(dir.File("a.ini"),
              "; kept comment\r\n[Ports]\r\nCOM3=/dev/ttyUSB0\r\n[settings]\r\nTimeout=700\r\nMine=1\r\n"
              "COM=2\r\n[Other]\r\nx=y\r\n");
    AppSettings s;
    LoadIni(dir.File("a.ini"), s);
    EXPECT_EQ(s.MaxTimeout, 700);
    // The number in the key COM3 becomes the index 3 of PortDevices.
    EXPECT_EQ(s.PortDevices.at(3), "/dev/ttyUSB0");
    ASSERT_TRUE(SaveIni(dir.File("a.ini"), s));
    EXPECT_EQ(ReadFile(dir.File("a.ini")),
              "; kept comment\r\n[Ports]\r\nCOM3=/dev/ttyUSB0\r\n[settings]\r\nTimeout=700\r\nMine=1\r\nCOM=2\r\n"
              "ComSpeed=2400\r\nStarting=0\r\nDebug=0\r\nAutoLoadTemplate=1\r\nCz=13492\r\nMainMode=0\r\n"
              "MainSerialNumber=\r\nMainSystemNumber=\r\nMaxTries=5\r\nEraseTimeout=10000\r\n[Other]\r\nx=y\r\n");
}

// Failure is told by the result, and the missing folder is not created on the way.
TEST(Settings, SaveIntoAMissingFolderFailsWithoutAFile) {
    TempDir dir;
    EXPECT_FALSE(SaveIni(dir.File("missing/a.ini"), AppSettings{}));
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

TEST(IniFile, ReadsWhatWindowsStyleFilesHold) {
    // The text mixes a UTF-8 byte order mark, both kinds of line end, spaces around names and
    // values, a commented-out key and a last line without an end.
    const IniFile ini = IniFile::Parse("\xEF\xBB\xBF[A]\nk = v \r\n;c=1\n n=0x1F\n[B]\nk=w");
    EXPECT_EQ(ini.ReadString("a", "K", "-"), "v");
    EXPECT_EQ(ini.ReadString("A", "c", "-"), "-");
    // 0x1F is 16 + 15 = 31.
    EXPECT_EQ(ini.ReadInteger("A", "n", 0), 31);
    // The value "v" is no number, so the caller's default 9 comes back.
    EXPECT_EQ(ini.ReadInteger("A", "k", 9), 9);
    EXPECT_EQ(ini.ReadString("B", "k", "-"), "w");
    EXPECT_FALSE(ini.ReadBool("B", "missing", false));
}

}  // namespace
}  // namespace lumenor::test
