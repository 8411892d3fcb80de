#include "monitor/LogReader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include "base/BoundedFile.h"
#include "base/ExchangeLog.h"
#include "base/Hex.h"
#include "base/PrintableText.h"

namespace lumenor {
namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::uint8_t MaskedByte = 0x2A;

// A number of minDigits to maxDigits digits at the start of the text.
bool TakeNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits, int& value) {
    // Digits beyond maxDigits stay in the text: with a limit of 2, "123." leaves "3.", and the
    // caller's next TakeChar fails. With too few digits neither text nor value is touched.
    std::size_t digits = 0;
    while (digits < text.size() && digits < maxDigits && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits < minDigits) return false;
    std::from_chars(text.data(), text.data() + digits, value);
    text.remove_prefix(digits);
    return true;
}

bool TakeChar(std::string_view& text, char ch) {
    if (text.empty() || text.front() != ch) return false;
    text.remove_prefix(1);
    return true;
}

// "dd.mm.yyyy hh:nn:ss.z": the milliseconds without leading zeros, as LogTimeStamp writes them.
bool ParseStamp(std::string_view text, TDateTime& time) {
    // The milliseconds are a plain number, not a decimal fraction: ".7" means 7 ms, not 700. A
    // fourth digit would be left over and spoil the stamp.
    DateTimeParts p;
    const bool read = TakeNumber(text, 2, 2, p.day) && TakeChar(text, '.') && TakeNumber(text, 2, 2, p.month) &&
                      TakeChar(text, '.') && TakeNumber(text, 4, 4, p.year) && TakeChar(text, ' ') &&
                      TakeNumber(text, 2, 2, p.hour) && TakeChar(text, ':') && TakeNumber(text, 2, 2, p.minute) &&
                      TakeChar(text, ':') && TakeNumber(text, 2, 2, p.second) && TakeChar(text, '.') &&
                      TakeNumber(text, 1, 3, p.msec);
    return read && text.empty() && TryEncodeDateTime(p, time);
}

// Setting bit 0x20 turns 'A' to 'F' into 'a' to 'f', so one range test serves both cases.
bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// "XX " per byte, "** " for a masked one; the blank after the last byte may be missing.
bool ParseBytes(std::string_view text, std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& mask) {
    bytes.clear();
    mask.clear();
    while (!text.empty()) {
        // Two characters may end the text; otherwise a blank must follow them. "0A 1F" gives 0x0A
        // and 0x1F, while "0A1F" and a lone "0" are refused. Empty text yields no bytes and still
        // succeeds.
        if (text.size() < 2 || (text.size() > 2 && text[2] != ' ')) return false;
        const std::string_view word = text.substr(0, 2);
        text.remove_prefix(std::min<std::size_t>(text.size(), 3));
        if (word == "**") {
            bytes.push_back(MaskedByte);
            mask.push_back(LogMasked);
            continue;
        }
        if (!IsHexDigit(word[0]) || !IsHexDigit(word[1])) return false;
        bytes.push_back(static_cast<std::uint8_t>(HexDigitValue(word[0]) << 4 | HexDigitValue(word[1])));
        mask.push_back(LogShown);
    }
    return true;
}

// Splits off the text up to the next TAB; false when there is none.
bool TakeField(std::string_view& text, std::string_view& field) {
    const std::size_t tab = text.find('\t');
    if (tab == std::string_view::npos) return false;
    field = text.substr(0, tab);
    text.remove_prefix(tab + 1);
    return true;
}

bool Refuse(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

std::string Unreadable(const std::string& fileName, const std::string& reason) {
    return "Не удалось прочитать файл журнала " + fileName + ": " + reason;
}

std::string TooLarge(const std::string& fileName) {
    return "Файл журнала " + fileName + " больше " + std::to_string(MaxLogFileBytes / (1024 * 1024)) +
           " МБ: это не журнал обмена";
}

// Opens the file once and checks what was opened, so that a pipe or a link swapped in meanwhile is
// refused instead of read (a pipe may never end, and opening one could wait for ever).
bool OpenFile(InputFile& in, const std::string& fileName, std::string& error) {
    FileReadFailure why = FileReadFailure::Unreadable;
    if (in.Open(fileName, MaxLogFileBytes, why)) return true;
    const int openError = errno;
    const std::string name = PrintableText(fileName);
    switch (why) {
        case FileReadFailure::Unreadable: return Refuse(error, Unreadable(name, std::strerror(openError)));
        case FileReadFailure::TooLarge: return Refuse(error, TooLarge(name));
        case FileReadFailure::Folder: return Refuse(error, name + ": это папка, а не файл журнала");
        case FileReadFailure::Link: return Refuse(error, name + ": символическая ссылка, а не файл журнала");
        case FileReadFailure::NotRegular: break;
    }
    return Refuse(error, name + ": не обычный файл");
}

// Gathers the file's pieces into lines; a line past MaxLogLineBytes is dropped as it comes.
class LineSplitter {
public:
    LineSplitter(const LogVisitor& visit, LogReadCounts& counts) : visit_(visit), counts_(counts) {}

    void Take(std::string_view piece) {
        while (!Stopping()) {
            const std::size_t end = piece.find('\n');
            Append(piece.substr(0, end));
            if (end == std::string_view::npos) return;
            Finish();
            piece.remove_prefix(end + 1);
        }
    }
    // The last line, when the file does not end with a line end (a write cut short).
    void End() {
        if (!Stopping() && (!line_.empty() || tooLong_)) Finish();
    }

private:
    bool Stopping() {
        if (!counts_.Stopped && visit_.Stop) counts_.Stopped = visit_.Stop();
        return counts_.Stopped;
    }
    void Append(std::string_view part) {
        if (tooLong_) return;
        if (line_.size() + part.size() > MaxLogLineBytes) {
            tooLong_ = true;
            line_.clear();
            return;
        }
        line_.append(part);
    }
    void Finish() {
        const LogLineKind kind = tooLong_ ? LogLineKind::Skipped : ParseLogLine(line_, entry_);
        line_.clear();
        tooLong_ = false;
        if (kind == LogLineKind::Skipped) ++counts_.Skipped;
        if (kind == LogLineKind::Blank && visit_.Blank) visit_.Blank();
        if (kind != LogLineKind::Entry) return;
        ++counts_.Entries;
        if (visit_.Entry) visit_.Entry(entry_);
    }

    const LogVisitor& visit_;
    LogReadCounts& counts_;
    std::string line_;
    bool tooLong_ = false;
    LogEntry entry_;
};

}  // namespace

LogLineKind ParseLogLine(std::string_view line, LogEntry& entry) {
    if (line.starts_with(Bom)) line.remove_prefix(Bom.size());
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) return LogLineKind::Blank;
    std::string_view stamp, label;
    if (!TakeField(line, stamp) || !TakeField(line, label)) return LogLineKind::Skipped;
    // A channel's words (a modem's dialogue, a caller's address) are the log's own, not bytes.
    if (label == LogNoteLabel) return ParseStamp(stamp, entry.Time) ? LogLineKind::Note : LogLineKind::Skipped;
    const bool sent = label == LogLabel(LogDirection::Request);
    if (!sent && label != LogLabel(LogDirection::Answer)) return LogLineKind::Skipped;
    if (!ParseStamp(stamp, entry.Time) || !ParseBytes(line, entry.Bytes, entry.Mask)) return LogLineKind::Skipped;
    entry.Sent = sent;
    return LogLineKind::Entry;
}

bool ReadExchangeLog(const std::string& fileName, const LogVisitor& visit, LogReadCounts& counts,
                     std::string& error) {
    InputFile in;
    if (!OpenFile(in, fileName, error)) return false;
    LineSplitter lines(visit, counts);
    std::array<char, 65536> piece;
    std::uintmax_t total = 0;
    std::optional<std::size_t> got;
    while ((got = in.Read(piece)) && *got > 0) {
        const std::size_t size = *got;
        // The file may have grown since it was opened.
        total += size;
        if (total > MaxLogFileBytes) return Refuse(error, TooLarge(PrintableText(fileName)));
        lines.Take(std::string_view(piece.data(), size));
        if (counts.Stopped) return true;
    }
    if (!got) return Refuse(error, Unreadable(PrintableText(fileName), "ошибка чтения"));
    lines.End();
    return true;
}

}  // namespace lumenor
