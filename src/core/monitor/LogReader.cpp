#include "monitor/LogReader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/ExchangeLog.h"
#include "base/FilePath.h"
#include "base/Hex.h"

namespace lumenor {
namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view SentLabel = "Запрос:";
constexpr std::string_view ReceivedLabel = "Ответ:";
constexpr std::uint8_t MaskedByte = 0x2A;

// A number of minDigits to maxDigits digits at the start of the text.
bool TakeNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits, int& value) {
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
    DateTimeParts p;
    const bool read = TakeNumber(text, 2, 2, p.day) && TakeChar(text, '.') && TakeNumber(text, 2, 2, p.month) &&
                      TakeChar(text, '.') && TakeNumber(text, 4, 4, p.year) && TakeChar(text, ' ') &&
                      TakeNumber(text, 2, 2, p.hour) && TakeChar(text, ':') && TakeNumber(text, 2, 2, p.minute) &&
                      TakeChar(text, ':') && TakeNumber(text, 2, 2, p.second) && TakeChar(text, '.') &&
                      TakeNumber(text, 1, 3, p.msec);
    return read && text.empty() && TryEncodeDateTime(p, time);
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// "XX " per byte, "** " for a masked one; the blank after the last byte may be missing.
bool ParseBytes(std::string_view text, std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& mask) {
    bytes.clear();
    mask.clear();
    while (!text.empty()) {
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

bool CheckFile(const std::string& fileName, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(FilePath(fileName), ec);
    if (ec || !fs::exists(status))
        return Refuse(error, Unreadable(fileName, ec ? ec.message() : std::strerror(ENOENT)));
    if (fs::is_directory(status)) return Refuse(error, fileName + ": это папка, а не файл журнала");
    // A device or a pipe may never end.
    if (!fs::is_regular_file(status)) return Refuse(error, fileName + ": не обычный файл");
    if (fs::file_size(FilePath(fileName), ec) > MaxLogFileBytes && !ec) return Refuse(error, TooLarge(fileName));
    return true;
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
    if (label != SentLabel && label != ReceivedLabel) return LogLineKind::Skipped;
    if (!ParseStamp(stamp, entry.Time) || !ParseBytes(line, entry.Bytes, entry.Mask)) return LogLineKind::Skipped;
    entry.Sent = label == SentLabel;
    return LogLineKind::Entry;
}

bool ReadExchangeLog(const std::string& fileName, const LogVisitor& visit, LogReadCounts& counts,
                     std::string& error) {
    if (!CheckFile(fileName, error)) return false;
    std::ifstream in(FilePath(fileName), std::ios::binary);
    if (!in) return Refuse(error, Unreadable(fileName, std::strerror(errno)));
    LineSplitter lines(visit, counts);
    std::array<char, 65536> piece;
    std::uintmax_t total = 0;
    while (in.read(piece.data(), piece.size()) || in.gcount() > 0) {
        const auto size = static_cast<std::size_t>(in.gcount());
        // The file may have grown since its size was looked at.
        total += size;
        if (total > MaxLogFileBytes) return Refuse(error, TooLarge(fileName));
        lines.Take(std::string_view(piece.data(), size));
        if (counts.Stopped) return true;
    }
    if (in.bad()) return Refuse(error, Unreadable(fileName, "ошибка чтения"));
    lines.End();
    return true;
}

}  // namespace lumenor
