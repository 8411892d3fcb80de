#include "base/ExchangeLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/Hex.h"
#include "base/LogFile.h"
#include "base/PrintableText.h"

namespace lumenor {
namespace {

constexpr char Bom[] = "\xEF\xBB\xBF";

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

constexpr auto MaxLogBytes = static_cast<std::uintmax_t>(MaxLogSizeMB * 1024 * 1024);

struct RefusalText {
    LogRefusal Refusal;
    const char* Text;
};

constexpr RefusalText RefusalTexts[] = {
    {LogRefusal::Link, "на его месте символическая ссылка"},
    {LogRefusal::NotRegular, "это не обычный файл"},
    {LogRefusal::NotOwned, "он принадлежит другому пользователю"},
    {LogRefusal::Shared, "в него могут писать другие пользователи (chmod go-w снимает их право)"},
};

std::string RefusalSentence(const std::string& fileName, LogRefusal refusal) {
    for (const RefusalText& r : RefusalTexts)
        if (r.Refusal == refusal)
            return "Файл журнала " + PrintableText(fileName) + " не открыт: " + r.Text;
    return {};
}

[[noreturn]] void Fail(const std::string& fileName) {
    throw LogError("Ошибка записи файла журнала " + PrintableText(fileName) + ": " + std::strerror(errno));
}

}  // namespace

std::string ExchangeLogRefusal(const std::string& fileName) {
    return RefusalSentence(fileName, CheckLogFile(fileName));
}

std::string LogTimeStamp(TDateTime stamp) {
    DateTimeParts p;
    if (!DecodeDateTime(stamp, p)) return "00.00.0000 00:00:00.0";
    // The number is not padded: 7 ms ends in ".7" and 70 ms in ".70", so it is a count, not a
    // decimal fraction.
    return FormatDateTime("dd.mm.yyyy hh:nn:ss", stamp) + "." + std::to_string(p.msec);
}

std::string LogBytesText(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> hidden) {
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t mask = i < hidden.size() ? hidden[i] : std::uint8_t{LogShown};
        // Skips the space as well: bytes 10 7D 5D with masks 0, 1, 2 give "10 ** ".
        if (mask == LogOmitted) continue;
        text += mask == LogMasked ? std::string("**") : ByteToHex(bytes[i]);
        text += ' ';
    }
    return text;
}

std::string LogLine(bool emptyLine, std::string_view label, std::span<const std::uint8_t> bytes,
                    TDateTime stamp, std::span<const std::uint8_t> hidden) {
    if (emptyLine) return "\r\n";
    std::string line = LogTimeStamp(stamp);
    line += '\t';
    line += label;
    line += '\t';
    line += LogBytesText(bytes, hidden);
    line += "\r\n";
    return line;
}

namespace {

void AppendText(const std::string& fileName, const std::string& line) {
    LogRefusal refusal = LogRefusal::None;
    std::unique_ptr<std::FILE, FileCloser> file(OpenLogForAppend(fileName, MaxLogBytes, refusal));
    if (refusal != LogRefusal::None) throw LogError(RefusalSentence(fileName, refusal));
    if (!file) Fail(fileName);
    if (std::fseek(file.get(), 0, SEEK_END) != 0) Fail(fileName);
    std::string text = std::ftell(file.get()) == 0 ? Bom : "";
    text += line;
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) Fail(fileName);
    if (std::fflush(file.get()) != 0) Fail(fileName);
}

}  // namespace

void AppendLog(const std::string& fileName, bool emptyLine, std::string_view label,
               std::span<const std::uint8_t> bytes, TDateTime stamp,
               std::span<const std::uint8_t> hidden) {
    AppendText(fileName, LogLine(emptyLine, label, bytes, stamp, hidden));
}

std::string LogNoteLine(std::string_view text, TDateTime stamp) {
    std::string line = LogTimeStamp(stamp);
    line += '\t';
    line += LogNoteLabel;
    line += '\t';
    line += PrintableText(text);
    line += "\r\n";
    return line;
}

void AppendLogNote(const std::string& fileName, std::string_view text, TDateTime stamp) {
    AppendText(fileName, LogNoteLine(text, stamp));
}

}  // namespace lumenor
