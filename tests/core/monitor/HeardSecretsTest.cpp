// Secrets of frames that come with no log mask, heard on a line or read from a log that masked
// nothing: hidden as the exchange log hides them, in every form a row takes, and more where the
// frame is spoilt.
#include <gtest/gtest.h>

#include "base/ExchangeLog.h"
#include "core/monitor/MonitorFrames.h"
#include "link/CommandTable.h"
#include "link/SecretFields.h"
#include "monitor/LogDecoder.h"
#include "monitor/MonitorFeed.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

constexpr std::uint32_t Serial = 1234;
constexpr std::uint32_t Group = 258;
const TDateTime T0 = EncodeDateTime(2026, 12, 16, 9, 30, 5, 7);

TDateTime At(int ms) { return T0 + ms / MSecsPerDay; }

// Secret bytes from A5 up show nowhere else in a row (times and addresses are decimal, titles
// Cyrillic); the framing bytes among them travel escaped.
struct SecretFrame {
    std::uint8_t Code;
    std::string Data;
};

const SecretFrame SecretFrames[] = {
    {Cmd::WriteCounterSetupPersonalPassword1, "A5 80 B6 F7 C7 83 E9 8C"},
    {Cmd::WriteCounterSetupPersonalPassword2, "E4 E5 E6 E7 80 80 EA EB"},
    {Cmd::OpenCounter, "01 A5 80 B6 C7"},
    {Cmd::CheckGroupAddressPassword, "02 01 A5 B6 C7 E9 E4 E5 E6 F7 AA AB AC AD AE AF BA BB"},
    {Cmd::WriteGroupPassword1, "A5 B6 C7 E9 E4 E5 E6 80 AA AB AC AD AE AF BA BB"},
    {Cmd::WriteGroupAddress, "A5 B6 C7 E9 E4 E5 E6 8C E8 03"},
};

bool IsGroup(std::uint8_t code) { return FindCommand(code)->From == AnswerFrom::Nobody; }

Bytes Request(const SecretFrame& s) {
    return Wire(IsGroup(s.Code) ? KindGroup : KindSerial, IsGroup(s.Code) ? Group : Serial, s.Code, BytesOf(s.Data));
}

// The request's line in the exchange log of the program that sends it.
std::string LoggedHex(const SecretFrame& s) {
    std::vector<std::size_t> origins;
    const Bytes data = BytesOf(s.Data);
    const Bytes wire = Wire(IsGroup(s.Code) ? KindGroup : KindSerial, IsGroup(s.Code) ? Group : Serial, s.Code, data,
                            &origins);
    std::string text = LogBytesText(wire, RequestLogMask(s.Code, data.size(), origins));
    text.pop_back();
    return text;
}

// The access code goes out after the challenge of a check: both pass by in clear but for the code.
const Bytes Check = Wire(KindSerial, Serial, Cmd::CheckCounter, BytesOf("01"));
const Bytes Challenge = Wire(KindAnswer, Serial, Cmd::CheckCounter, BytesOf("11 22 33 44 55 66 77 88"));

Bytes AnswerTo(const SecretFrame& s) {
    return Wire(KindAnswer, Serial, s.Code, s.Code == Cmd::OpenCounter ? BytesOf("01") : Bytes{});
}

const SecretFrame* SecretOf(const MonitorRow& row) {
    if (row.Frame.Direction == FrameDirection::Answer) return nullptr;
    for (const SecretFrame& s : SecretFrames)
        if (s.Code == row.Frame.Code) return &s;
    return nullptr;
}

std::string CsvLine(const MonitorRow& row) {
    std::string line;
    for (const std::string& cell : RowCells(row, RowFormat::Csv)) line += cell + ",";
    return line;
}

// Every row of a secret-bearing frame shows the log's own line and no secret byte in any form;
// every other row keeps its bytes. Gives how many secret-bearing rows there were.
int ExpectNoSecretShown(const std::vector<MonitorRow>& rows) {
    int secretRows = 0;
    for (const MonitorRow& row : rows) {
        SCOPED_TRACE(TextLine(row));
        const SecretFrame* s = SecretOf(row);
        if (!s) {
            const bool known = row.Frame.Bytes == Check || row.Frame.Bytes == Challenge ||
                               std::any_of(std::begin(SecretFrames), std::end(SecretFrames),
                                           [&](const SecretFrame& f) { return row.Frame.Bytes == AnswerTo(f); });
            EXPECT_TRUE(known) << "a frame kept as it went by";
            EXPECT_EQ(HexText(row.Frame), HexOf(row.Frame.Bytes));
            continue;
        }
        ++secretRows;
        EXPECT_TRUE(row.Frame.Status == FrameStatus::Ok || row.Frame.Status == FrameStatus::Echo)
            << StatusWord(row.Frame.Status);
        EXPECT_EQ(HexText(row.Frame), LoggedHex(*s));
        const DataRange secret = SecretDataBytes(s->Code);
        const Bytes data = BytesOf(s->Data);
        for (std::size_t i = secret.From; i < secret.To; ++i) {
            if (data[i] < 0xA5 || data[i] == StartByte) continue;
            const std::string hex = HexOf(Bytes{data[i]});
            EXPECT_EQ(TextLine(row).find(hex), std::string::npos) << hex;
            EXPECT_EQ(CsvLine(row).find(hex), std::string::npos) << hex;
        }
        int hiddenFields = 0;
        for (const DescribedField& f : row.Frame.Fields) hiddenFields += f.Value == "**";
        EXPECT_GE(hiddenFields, 1);
        for (const DescribedField& f : row.Frame.Fields) {
            if (f.Value != "**") {
                EXPECT_TRUE(f.Name == "Уровень доступа" || f.Name.find("адрес") != std::string::npos) << f.Name;
            }
        }
        EXPECT_EQ(row.Frame.Mask.size(), row.Frame.Bytes.size());
        for (std::size_t i = 0; i < row.Frame.Bytes.size() && i < row.Frame.Mask.size(); ++i) {
            if (row.Frame.Mask[i] != LogShown) {
                EXPECT_EQ(row.Frame.Bytes[i], 0x2A) << "the row keeps no secret byte";
            }
        }
    }
    return secretRows;
}

// Heard on a line: every request once from its master and once more as the echo of a two-wire
// adapter, the access code after a check and its challenge.
TEST(HeardSecrets, ALineIsShownAsTheLogWouldShowIt) {
    Bytes line = Join(Check, Challenge);
    for (const SecretFrame& s : SecretFrames) {
        line = Join(Join(line, Request(s)), Request(s));
        if (!IsGroup(s.Code)) line = Join(line, AnswerTo(s));
    }
    MonitorFeed feed;
    FeedOutput out;
    // Bytes as reads take them: a few at a time, so frames are put together across reads.
    for (std::size_t at = 0; at < line.size(); at += 5)
        feed.Take(LineSide::Line, std::span(line).subspan(at, std::min<std::size_t>(5, line.size() - at)), {}, At(0),
                  out);
    feed.Flush(out);
    EXPECT_EQ(ExpectNoSecretShown(out.Rows), 2 * static_cast<int>(std::size(SecretFrames)));
}

// A log that another program, or an older one, wrote without masks: the request, then what came
// back, its echo among it.
TEST(HeardSecrets, ALogWithoutMasksIsShownAsTheLogWouldShowIt) {
    std::string text = "\xEF\xBB\xBF" + LogLine(true, {}, {}, 0) + LogLine(false, "Запрос:", Check, At(0)) +
                       LogLine(false, "Ответ:", Challenge, At(50));
    int expected = 0;
    for (const SecretFrame& s : SecretFrames) {
        const Bytes request = Request(s);
        text += LogLine(true, {}, {}, 0) + LogLine(false, "Запрос:", request, At(100));
        ++expected;
        if (IsGroup(s.Code)) continue;
        text += LogLine(false, "Ответ:", Join(request, AnswerTo(s)), At(150));
        ++expected;
    }
    TempDir dir;
    WriteFile(dir.File("other.log"), text);
    MonitorFeed feed;
    std::vector<MonitorRow> rows;
    LogReadCounts counts;
    std::string error;
    ASSERT_TRUE(DecodeExchangeLog(dir.File("other.log"), feed, [&](const MonitorRow& r) { rows.push_back(r); },
                                  counts, error))
        << error;
    EXPECT_EQ(ExpectNoSecretShown(rows), expected);
}

std::string Stars(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += " **";
    return text;
}

Bytes Cut(const Bytes& frame, std::size_t size) {
    return Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(size));
}

// Spoilt frames of a command that carries a secret, or that may have carried one before the line
// spoilt its code: where the positions are in doubt, everything from the data on is hidden, one
// "**" a position, but the end byte; a bad checksum alone leaves the positions sure and is told.
TEST(HeardSecrets, ASpoiltFrameHidesMoreNeverLess) {
    const Bytes password = BytesOf("A5 80 B6 F7 C7 83 E9 8C");  // on the wire: 12 bytes
    const Bytes sound = Wire(KindSerial, Serial, Cmd::WriteCounterSetupPersonalPassword1, password);
    const std::string head = HexOf(Cut(sound, DataPos));
    const Bytes lost = Join(Cut(sound, DataPos), Bytes(sound.begin() + DataPos + 1, sound.end()));
    Bytes broken = sound;
    broken[DataPos + 2] = 0x41;  // the escape pair of 80 becomes 80 41: two positions
    Bytes checksum = sound;
    checksum[checksum.size() - 2] ^= 0x01;
    const Bytes noLevel = Wire(KindSerial, Serial, Cmd::OpenCounter, BytesOf("A5 80 B6 C7"));
    const auto withCode = [&](std::uint8_t code) {
        Bytes frame = sound;
        frame[CommandPos] = code;
        return frame;
    };
    // The line spoils the code: a command of another length, or none.
    const Bytes otherCode = withCode(Cmd::WriteCounterSetupSysNumber), noCode = withCode(0x95);
    struct Case {
        const char* What;
        Bytes Frame;
        std::string Hex;
        FrameStatus Status;
    };
    const Case cases[] = {
        {"cut in its data", Cut(sound, DataPos + 4), head + Stars(3), FrameStatus::Cut},
        {"cut after its marker, the positions sure", Cut(sound, DataPos + 12 + 1), head + Stars(8) + " 83",
         FrameStatus::Cut},
        {"a data byte lost", lost, head + Stars(7 + 1 + 2) + " 8C", FrameStatus::Checksum},
        {"a broken escape", broken, head + Stars(9 + 1 + 2) + " 8C", FrameStatus::Escape},
        {"a bad checksum", checksum, LoggedHex(SecretFrames[0]), FrameStatus::Checksum},
        {"the access code without its level", noLevel, HexOf(Cut(noLevel, DataPos)) + Stars(4 + 1 + 2) + " 8C",
         FrameStatus::Ok},
        {"its code spoilt into another command's", otherCode,
         HexOf(Cut(otherCode, DataPos)) + Stars(8 + 1 + 2) + " 8C", FrameStatus::Checksum},
        {"its code spoilt into none", noCode, HexOf(Cut(noCode, DataPos)) + Stars(8 + 1 + 2) + " 8C",
         FrameStatus::Checksum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        FrameDescriber describer;
        const FrameDescription d = describer.Describe(c.Frame);
        EXPECT_EQ(d.Status, c.Status) << StatusWord(d.Status);
        EXPECT_EQ(HexText(d), c.Hex);
        for (const DescribedField& f : d.Fields)
            EXPECT_EQ(f.Value.find_first_not_of("* "), std::string::npos) << f.Name << ": " << f.Value;
    }
    // A spoilt frame whose data fits its command that carries no secret is shown as it came.
    Bytes readings = Wire(KindSerial, Serial, Cmd::ReadCounterReadings, BytesOf("05 01"));
    readings[readings.size() - 3] ^= 0x01;
    FrameDescriber plain;
    const FrameDescription spoilt = plain.Describe(readings);
    EXPECT_EQ(spoilt.Status, FrameStatus::Checksum);
    EXPECT_EQ(HexText(spoilt), HexOf(readings));
    // What a cut frame leaves for the next read is its rest: noise, hidden too, until a frame.
    FrameDescriber describer;
    const std::size_t cutAt = DataPos + 3;
    describer.Describe(Cut(sound, cutAt));
    const Bytes rest(sound.begin() + static_cast<std::ptrdiff_t>(cutAt), sound.end());
    const FrameDescription noise = describer.Describe(rest);
    EXPECT_EQ(noise.Direction, FrameDirection::Noise);
    EXPECT_EQ(HexText(noise), Stars(6 + 1 + 2 + 1).substr(1)) << "escape pairs as one, as the log counts them";
    describer.Describe(Check);
    EXPECT_EQ(HexText(describer.Describe(BytesOf("55 A5"))), "55 A5") << "noise after a whole frame is shown";
}

}  // namespace
}  // namespace lumenor::test
