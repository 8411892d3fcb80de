// decode-log on files that are no exchange log, on a log with stray lines among its own, and
// stopped by Ctrl+C in the middle of a large log, as processes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include "CliFixture.h"
#include "base/ExchangeLog.h"
#include "core/monitor/MonitorFrames.h"
#include "link/CommandTable.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

const std::string Bom = "\xEF\xBB\xBF";

ProcessResult DecodeLog(const std::string& file) { return RunProgram(BuiltProgram("lumenor-cli"), {"decode-log", file}); }

// One exchange as the program logs it: the empty line, the request, the answer 40 ms later.
std::string Exchange(std::uint32_t serial, TDateTime at) {
    const Bytes request = Wire(KindSerial, serial, Cmd::ReadGroupAddressCounter, {});
    const Bytes answer = Wire(KindAnswer, serial, Cmd::ReadGroupAddressCounter, BytesOf("02 01"));
    return LogLine(true, {}, {}, 0) + LogLine(false, "Запрос:", request, at) +
           LogLine(false, "Ответ:", answer, at + 40 / MSecsPerDay);
}

class CliDecodeLogInputsTest : public CliFixture {};

const TDateTime Morning = EncodeDateTime(2026, 3, 5, 8, 0, 0);

// The text as UTF-16LE with its byte-order mark, as an editor saves "Unicode" text.
std::string Utf16(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int more = b < 0x80 ? 0 : b < 0xE0 ? 1 : 2;
        unsigned code = more == 0 ? b : more == 1 ? b & 0x1F : b & 0x0F;
        for (int k = 1; k <= more; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(more) + 1;
        out += static_cast<char>(code & 0xFF);
        out += static_cast<char>(code >> 8);
    }
    return out;
}

std::string Binary() {
    std::string bytes;
    for (int round = 0; round < 64; ++round)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>((b * 31 + round) & 0xFF);
    return bytes;
}

TEST_F(CliDecodeLogInputsTest, RefusesAFileWithNoLogLineAndCountsStrayLinesInALog) {
    const std::string log = Bom + Exchange(1234, Morning) + Exchange(1234, Morning + 1000 / MSecsPerDay);
    const struct {
        std::string name, text;
    } noLogs[] = {
        {"utf16.log", Utf16(log)},
        {"binary.log", Binary()},
        {"dump.txt",  // another program's reading of the line: no time stamp, no side
         "00000000  f7 50 d2 04 00 00 2d 83  b1 02 8c                 |.P....-....|\n"
         "F7 A0 D2 04 00 00 2D 02 01 83 B2 02 8C\n"},
        {"stray.log", "not a log\r\n\r\n"},
    };
    for (const auto& c : noLogs) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.File(c.name), c.text);
        const ProcessResult r = DecodeLog(dir.File(c.name));
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_THAT(r.Err, StartsWith("error: " + dir.File(c.name) + ": это не журнал обмена"));
        EXPECT_EQ(r.Out, "");
    }

    // A new log is the byte-order mark alone: a log of no exchange yet, as an empty file.
    for (const std::string& text : {std::string(), Bom, Bom + "\r\n\r\n"}) {
        WriteFile(dir.File("new.log"), text);
        const ProcessResult r = DecodeLog(dir.File("new.log"));
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "info: запросов 0, ответов 0, тайм-аутов 0, ошибок контрольной суммы 0, повторов 0, "
                         "ошибок счетчика 0\n");
    }

    WriteFile(dir.File("mixed.log"), "a line pasted in\r\n" + log + Binary().substr(0, 300) + "\n" + Utf16(log));
    const ProcessResult mixed = DecodeLog(dir.File("mixed.log"));
    EXPECT_EQ(mixed.ExitCode, 0) << mixed.Err;
    EXPECT_EQ(Lines(mixed.Out).size(), 4u) << mixed.Out;
    EXPECT_THAT(mixed.Err, HasSubstr("info: запросов 2, ответов 2,"));
    EXPECT_THAT(mixed.Err, MatchesRegex(".*info: пропущено строк, не похожих на журнал: [0-9]+\n"));
}

TEST_F(CliDecodeLogInputsTest, EndsOnCtrlCWithTheRowsPrintedSoFar) {
    // Nearly as large a log as the program keeps, its last exchange with another meter.
    std::string block;
    for (int i = 0; i < 100; ++i) block += Exchange(1234, Morning + i * 1000 / MSecsPerDay);
    std::string text = Bom;
    while (text.size() < (std::size_t{48} << 20)) text += block;
    text += Exchange(4321, Morning + 1);
    WriteFile(dir.File("large.log"), text);

    BackgroundProcess decode(BuiltProgram("lumenor-cli"), {"decode-log", dir.File("large.log")});
    ASSERT_TRUE(decode.WaitForOut("\trequest\t1234\t")) << decode.Output().Err;
    decode.Signal(SIGINT);
    const ProcessResult& r = decode.Wait();
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err, "error: чтение журнала " + dir.File("large.log") + " прервано (Ctrl+C)\n");
    EXPECT_THAT(r.Out, EndsWith("\n")) << "whole rows, all of them given out";
    EXPECT_THAT(r.Out, Not(HasSubstr("\t4321\t"))) << "the reading stopped before the end";
}

}  // namespace
}  // namespace lumenor::test
