// The exchange log read back: its own lines give back what was logged, anything else is skipped,
// and the file is read whole, line by line, within its size bound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/ExchangeLog.h"
#include "monitor/LogReader.h"
#include "support/Bytes.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

// What one pass over a file gave. Entries and Blanks are gathered by the callbacks while Counts is
// kept by the reader, so a test can hold one against the other.
struct Read {
    std::vector<LogEntry> Entries;
    int Blanks = 0;
    LogReadCounts Counts;
    std::string Error;
    bool Ok = false;
};

// The callbacks write into r while the file is being read, so entries handed over before a failure
// would still show in the result.
Read ReadLog(const std::string& fileName) {
    Read r;
    const LogVisitor visit{[&](const LogEntry& e) { r.Entries.push_back(e); }, [&] { ++r.Blanks; }};
    r.Ok = ReadExchangeLog(fileName, visit, r.Counts, r.Error);
    return r;
}

// A line up to its line end, which the caller adds: stamp, label and bytes, split by tabs. Label
// and bytes go in unchecked, so the same helper builds sound lines and spoilt ones.
std::string Stamped(std::string_view label, std::string_view bytes) {
    return "05.03.2024 14:07:09.45\t" + std::string(label) + "\t" + std::string(bytes);
}

TEST(LogReader, TheLogsOwnLinesGiveBackWhatWasLogged) {
    // An empty mask means that the whole line is shown, yet the entry read back still has one mask
    // value for each byte. A masked byte comes back as 2A, its value lost but its position kept.
    // In the last case five bytes come back as four: F7 is shown, F7 83 is one masked position, 33
    // is another, and 8C, which lies past the end of the four-value mask, is shown.
    const struct {
        int msec;
        std::string_view label;
        Bytes bytes;
        std::vector<std::uint8_t> mask;
        Bytes read;  // as the line gives it back
        std::vector<std::uint8_t> readMask;
    } cases[] = {
        {0, "Запрос:", BytesOf("F7 50 01 8C"), {}, BytesOf("F7 50 01 8C"), {0, 0, 0, 0}},
        {7, "Ответ:", BytesOf("F7 A0 0A ff"), {}, BytesOf("F7 A0 0A FF"), {0, 0, 0, 0}},
        {45, "Запрос:", BytesOf("F7 31 32 8C"), {0, LogMasked, LogMasked, 0}, BytesOf("F7 2A 2A 8C"),
         {0, LogMasked, LogMasked, 0}},
        // The second byte of a secret's escape pair is not in the log at all.
        {999, "Запрос:", BytesOf("F7 F7 83 33 8C"), {0, LogMasked, LogOmitted, LogMasked}, BytesOf("F7 2A 2A 8C"),
         {0, LogMasked, LogMasked, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msec);
        const TDateTime stamp = EncodeDateTime(2024, 3, 5, 23, 59, 58, c.msec);
        const std::string line = LogLine(false, c.label, c.bytes, stamp, c.mask);
        // LogLine ends its line with CR LF. The parser has to give the same entry whether both
        // were taken off or only the LF. The views point into line, which outlives this loop.
        for (const std::string_view text : {std::string_view(line).substr(0, line.size() - 2),  // no line end
                                            std::string_view(line).substr(0, line.size() - 1)}) {  // CR left
            LogEntry e;
            ASSERT_EQ(ParseLogLine(text, e), LogLineKind::Entry) << text;
            EXPECT_EQ(e.Sent, c.label == "Запрос:");
            // A time kept as a fraction of a day need not come back bit for bit, so the two are
            // compared as the log prints them.
            EXPECT_EQ(LogTimeStamp(e.Time), LogTimeStamp(stamp));
            EXPECT_EQ(HexOf(e.Bytes), HexOf(c.read));
            EXPECT_EQ(e.Mask, c.readMask);
        }
    }
}

// The writer and the reader share the labels: a line of either direction reads back as written.
TEST(LogReader, EachDirectionsLineReadsBackInItsDirection) {
    for (const LogDirection direction : {LogDirection::Request, LogDirection::Answer}) {
        // The stamp is zero and the line must still parse: a zero time is a real date, unlike the
        // 00.00.0000 that is refused in the table of the next test.
        const std::string line = LogLine(false, LogLabel(direction), BytesOf("F7 8C"), 0);
        LogEntry e;
        ASSERT_EQ(ParseLogLine(std::string_view(line).substr(0, line.size() - 2), e), LogLineKind::Entry) << line;
        EXPECT_EQ(e.Sent, direction == LogDirection::Request) << line;
    }
    // A channel's words are neither: not bytes, and not a line that is no log line either.
    const std::string note = LogNoteLine("CONNECT 9600", EncodeDateTime(2024, 3, 5, 1, 2, 3, 4));
    LogEntry e;
    EXPECT_EQ(ParseLogLine(std::string_view(note).substr(0, note.size() - 2), e), LogLineKind::Note) << note;
}

TEST(LogReader, LinesThatAreNoLogLinesAreSkipped) {
    // A line is taken whole or not at all: "F7 A" is skipped, not read as F7. An empty byte list
    // is an entry as long as the tab after the label is there; without that tab the line is
    // skipped. A channel's note may hold free text, but its date is checked like the others, so 31
    // February spoils it too.
    const struct {
        // Owns its text, since several cases are joined from temporaries, and the one of three NUL
        // characters needs a length of its own.
        std::string line;
        LogLineKind kind;
    } cases[] = {
        {"", LogLineKind::Blank},
        {"\r", LogLineKind::Blank},
        {"\xEF\xBB\xBF", LogLineKind::Blank},
        {" \t ", LogLineKind::Blank},
        {"\xEF\xBB\xBF" + Stamped("Ответ:", "F7 A0 "), LogLineKind::Entry},
        {Stamped("Ответ:", "f7 a0"), LogLineKind::Entry},  // no blank after the last byte
        {Stamped("Ответ:", ""), LogLineKind::Entry},
        {Stamped("Ответ:", "F7 A"), LogLineKind::Skipped},  // cut in the middle of a byte
        {Stamped("Ответ:", "F7 A0 8"), LogLineKind::Skipped},
        {Stamped("Ответ:", "F7A0"), LogLineKind::Skipped},
        {Stamped("Ответ:", "F7  A0"), LogLineKind::Skipped},
        {Stamped("Ответ:", "F7 G0"), LogLineKind::Skipped},
        {Stamped("Ответ:", "F7 *"), LogLineKind::Skipped},
        {Stamped("Answer:", "F7 A0"), LogLineKind::Skipped},
        {Stamped("Канал:", "CONNECT 9600"), LogLineKind::Note},
        {"31.02.2024 14:07:09.45\tКанал:\tCONNECT", LogLineKind::Skipped},
        {Stamped("Ответ", "F7 A0"), LogLineKind::Skipped},
        {"05.03.2024 14:07:09.45\tОтвет:", LogLineKind::Skipped},
        {"05.03.2024 14:07:09.45 Ответ: F7 A0", LogLineKind::Skipped},
        {"31.02.2024 14:07:09.45\tОтвет:\tF7", LogLineKind::Skipped},
        {"05.03.2024 24:07:09.45\tОтвет:\tF7", LogLineKind::Skipped},
        {"05.03.2024 14:07:09.1000\tОтвет:\tF7", LogLineKind::Skipped},
        {"05.03.2024 14:07:09\tОтвет:\tF7", LogLineKind::Skipped},
        {"5.03.2024 14:07:09.4\tОтвет:\tF7", LogLineKind::Skipped},
        {"05.03.2024 14:07:09.45x\tОтвет:\tF7", LogLineKind::Skipped},
        {"00.00.0000 00:00:00.0\tОтвет:\tF7", LogLineKind::Skipped},
        {"[Ports]", LogLineKind::Skipped},
        {std::string(3, '\0'), LogLineKind::Skipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LogEntry e;
        EXPECT_EQ(ParseLogLine(c.line, e), c.kind);
    }
}

TEST(LogReader, TheFileIsReadLineByLineWhateverItsLineEnds) {
    TempDir dir;
    // Longer than the line bound by its stamp and label. It must count as one skipped line,
    // however much is dropped, and the entry after it must still be found.
    const std::string huge = Stamped("Ответ:", "") + std::string(MaxLogLineBytes, 'A');
    // Eight lines: the byte order mark alone and the bare LF are blank, three are entries, three
    // are skipped. The last has no line end and is judged all the same.
    const std::string text = "\xEF\xBB\xBF\r\n" + Stamped("Запрос:", "F7 50 ") + "\r\n" +  // CR LF
                             Stamped("Ответ:", "F7 A0 ") + "\n" +                          // LF
                             "\n" + "not a log line\r\n" + huge + "\r\n" +
                             Stamped("Запрос:", "F7 50 8C ") + "\r\n" +
                             Stamped("Ответ:", "F7 A0 0");  // the last write cut short
    WriteFile(dir.File("a.log"), text);
    const Read r = ReadLog(dir.File("a.log"));
    ASSERT_TRUE(r.Ok) << r.Error;
    ASSERT_EQ(r.Entries.size(), 3u);
    EXPECT_EQ(HexOf(r.Entries[0].Bytes), "F7 50");
    EXPECT_EQ(HexOf(r.Entries[1].Bytes), "F7 A0");
    EXPECT_EQ(HexOf(r.Entries[2].Bytes), "F7 50 8C");
    EXPECT_EQ(r.Blanks, 2);
    EXPECT_EQ(r.Counts.Entries, 3u);
    EXPECT_EQ(r.Counts.Skipped, 3u) << "the junk line, the huge one and the cut one";
}

TEST(LogReader, ALogOfManyMegabytesIsReadWhole) {
    TempDir dir;
    std::string hex;
    for (int i = 0; i < 334; ++i) hex += "5A ";
    const std::string line = Stamped("Ответ:", hex) + "\r\n";
    // In UTF-8 a line takes 1039 bytes: 35 up to the second tab, 334 times 3 of hex, and CR LF. 16
    // MiB holds 16147 whole lines, and the one added carries the file past that size.
    const std::size_t lines = 16 * 1024 * 1024 / line.size() + 1;  // past 16 MiB
    {
        // The enclosing block closes the stream, so all the lines are flushed to the file before
        // the reader opens it.
        std::ofstream out(dir.File("big.log"), std::ios::binary);
        for (std::size_t i = 0; i < lines; ++i) out << line;
    }
    std::size_t entries = 0, bytes = 0;
    LogReadCounts counts;
    std::string error;
    // The file has no blank lines, so the second callback is left empty. Entries are counted, not
    // kept, and the byte total would show a line that came back short.
    const LogVisitor visit{[&](const LogEntry& e) { ++entries, bytes += e.Bytes.size(); }, {}};
    ASSERT_TRUE(ReadExchangeLog(dir.File("big.log"), visit, counts, error)) << error;
    EXPECT_EQ(entries, lines);
    EXPECT_EQ(bytes, lines * 334);
    EXPECT_EQ(counts.Skipped, 0u);
}

TEST(LogReader, WhatCannotBeALogIsRefusedWithItsReason) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    {
        // The unnamed stream is closed at the end of this statement, so the file exists and is no
        // longer held open when it is resized.
        std::ofstream(dir.File("huge.log"), std::ios::binary) << "x";
    }
    // One byte over the bound is the smallest size that must be refused.
    std::filesystem::resize_file(dir.File("huge.log"), MaxLogFileBytes + 1);  // sparse: costs no disk
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {dir.File("missing.log"), "Не удалось прочитать файл журнала " + dir.File("missing.log") + ": "},
        {dir.File("folder"), dir.File("folder") + ": это папка"},
        {dir.File("huge.log"), "Файл журнала " + dir.File("huge.log") + " больше 51 МБ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Read r = ReadLog(c.file);
        EXPECT_FALSE(r.Ok);
        // Only the start of the message is compared, because the one for the missing file goes on
        // after its colon with a reason not fixed here.
        EXPECT_EQ(r.Error.rfind(c.reason, 0), 0u) << r.Error;
        // A refusal comes before the first entry is handed over, not partway through the file.
        EXPECT_TRUE(r.Entries.empty());
    }
}

}  // namespace
}  // namespace lumenor::test
