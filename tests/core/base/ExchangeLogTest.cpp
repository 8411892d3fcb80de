#include "base/ExchangeLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace lumenor {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

const std::string Bom = "\xEF\xBB\xBF";
const std::string Request = "Запрос:";
const std::string Answer = "Ответ:";
constexpr std::uintmax_t MiB = 1024 * 1024;

TDateTime At(int hour, int minute, int second, int msec) {
    return EncodeDateTime(2014, 3, 7, hour, minute, second, msec);
}

// The part after the point is a plain count of milliseconds, not a decimal fraction: 45 ms gives
// ".45" and 450 ms gives ".450".
TEST(ExchangeLogLine, TimeStampMillisecondsWithoutLeadingZeros) {
    const struct {
        int msec;
        const char* text;
    } cases[] = {
        {0, "07.03.2014 12:00:00.0"},  {7, "07.03.2014 12:00:00.7"},   {45, "07.03.2014 12:00:00.45"},
        {450, "07.03.2014 12:00:00.450"}, {999, "07.03.2014 12:00:00.999"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogTimeStamp(At(12, 0, 0, c.msec)), c.text);
    EXPECT_EQ(LogTimeStamp(At(9, 5, 2, 7)), "07.03.2014 09:05:02.7");
    EXPECT_EQ(LogTimeStamp(EncodeDateTime(2001, 1, 1, 0, 0, 0, 0)), "01.01.2001 00:00:00.0");
    EXPECT_EQ(LogTimeStamp(EncodeDateTime(2013, 12, 31, 23, 59, 59, 999)), "31.12.2013 23:59:59.999");
}

TEST(ExchangeLogLine, LineFormats) {
    const std::vector<std::uint8_t> bytes{0xF7, 0x50, 0x0A, 0x8C};
    const TDateTime t = At(9, 5, 2, 7);
    EXPECT_EQ(LogLine(false, Request, bytes, t), "07.03.2014 09:05:02.7\tЗапрос:\tF7 50 0A 8C \r\n");
    EXPECT_EQ(LogLine(false, Answer, {}, t), "07.03.2014 09:05:02.7\tОтвет:\t\r\n");
    EXPECT_EQ(LogLine(true, Request, bytes, t), "\r\n");
    // A carrier's words cannot break the line they stand on.
    EXPECT_EQ(LogNoteLine("CONNECT 9600\r\n\x1b[2J", t), "07.03.2014 09:05:02.7\tКанал:\tCONNECT 9600\\x0D\\x0A\\x1B[2J\r\n");
}

// The mask runs parallel to the bytes: the ones at indexes 1 and 2 turn 02 and 03 into "**".
TEST(ExchangeLogLine, HiddenBytesAreMasked) {
    const std::vector<std::uint8_t> bytes{0x01, 0x02, 0x03, 0x04, 0x05};
    const std::vector<std::uint8_t> hidden{0, 1, 1, 0};  // shorter than bytes: the rest is shown
    EXPECT_EQ(LogLine(false, Request, bytes, At(12, 0, 0, 0), hidden),
              "07.03.2014 12:00:00.0\tЗапрос:\t01 ** ** 04 05 \r\n");
}

class ExchangeLogFile : public ::testing::Test {
protected:
    // Members are initialised in the order declared: log needs dir, and line needs bytes and t.
    TempDir dir;
    const std::string log = dir.File("lumenor.log");
    const std::vector<std::uint8_t> bytes{0xF7, 0x50, 0x00, 0x83};
    const TDateTime t = At(12, 0, 0, 45);
    const std::string line = LogLine(false, Request, bytes, t);
};

TEST_F(ExchangeLogFile, NewFileStartsWithByteOrderMark) {
    // The blank separator line creates the file here, so the mark comes before it and is not
    // repeated by the later calls.
    AppendLog(log, true, {}, {}, t);
    AppendLog(log, false, Request, bytes, t);
    AppendLog(log, false, Answer, {}, t);
    EXPECT_EQ(ReadFile(log), Bom + "\r\n" + "07.03.2014 12:00:00.45\tЗапрос:\tF7 50 00 83 \r\n" +
                                 "07.03.2014 12:00:00.45\tОтвет:\t\r\n");
}

TEST_F(ExchangeLogFile, ByteOrderMarkOnlyAtTheStartOfAnEmptyFile) {
    WriteFile(log, "");
    AppendLog(log, false, Request, bytes, t);
    EXPECT_EQ(ReadFile(log), Bom + line);

    WriteFile(log, "old\r\n");
    AppendLog(log, false, Request, bytes, t);
    EXPECT_EQ(ReadFile(log), "old\r\n" + line);
}

TEST_F(ExchangeLogFile, FileOverFiftyMiBIsStartedAgain) {
    const struct {
        // The limit itself is still allowed: exactly 50 MiB is appended to, one byte more starts
        // the file again.
        std::uintmax_t size;
        bool replaced;
    } cases[] = {{50 * MiB, false}, {50 * MiB + 1, true}, {60 * MiB, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        fs::remove(log);
        WriteFile(log, "x");
        fs::resize_file(log, c.size);  // sparse
        AppendLog(log, false, Request, bytes, t);
        if (c.replaced) {
            EXPECT_EQ(ReadFile(log), Bom + line);
        } else {
            ASSERT_EQ(fs::file_size(log), c.size + line.size());
            std::ifstream in(log, std::ios::binary);
            // Reading from the last old byte shows that the new line follows it directly, without
            // loading 50 MiB.
            in.seekg(static_cast<std::streamoff>(c.size - 1));
            std::string tail(line.size() + 1, '\0');
            in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
            EXPECT_EQ(tail, std::string(1, '\0') + line);  // appended after the zero fill, no mark
        }
    }
}

TEST_F(ExchangeLogFile, UnwritableLocationThrowsLogError) {
    // A regular file in the place of a folder makes the second path below impossible to open.
    WriteFile(dir.File("plain-file"), "not a folder");
    // The last one opens but every write fails, as on a full disk.
    for (const std::string& name : {dir.File("missing/lumenor.log"), dir.File("plain-file/lumenor.log"),
                                    std::string("/dev/full")}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(AppendLog(name, false, Request, bytes, t), LogError);
        EXPECT_THROW(AppendLog(name, true, {}, {}, t), LogError);
    }
}

}  // namespace
}  // namespace lumenor
