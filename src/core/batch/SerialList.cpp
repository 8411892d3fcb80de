#include "batch/SerialList.h"

#include <algorithm>
#include <charconv>

#include "base/BoundedFile.h"
#include "base/PrintableText.h"
#include "meter/Password.h"

namespace lumenor {
namespace {

constexpr char Utf8Mark[] = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The line without its comment: a "#" at its start or after a blank. A "#" inside a word is kept,
// so a password may hold one.
std::string_view WithoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
    return line;
}

// The first word of s and what is left after it, blanks trimmed.
std::string_view TakeWord(std::string_view& s) {
    s = Trim(s);
    const std::size_t end = std::min(std::find_if(s.begin(), s.end(), IsBlank) - s.begin(),
                                     static_cast<std::ptrdiff_t>(s.size()));
    const std::string_view word = s.substr(0, static_cast<std::size_t>(end));
    s = Trim(s.substr(static_cast<std::size_t>(end)));
    return word;
}

// Only digits pass, so signs and inner blanks are refused. The value is parsed in 64 bits:
// 4294967295 is read exactly and then fails the range check, and a number too long even for that
// fails in from_chars. Leading zeros are accepted, so 007 is 7.
bool ParseSerial(std::string_view entry, std::uint32_t& serial) {
    if (entry.empty() || entry.find_first_not_of("0123456789") != std::string_view::npos) return false;
    std::uint64_t value = 0;
    const auto r = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    if (r.ec != std::errc() || value < FirstListSerial || value > LastListSerial) return false;
    serial = static_cast<std::uint32_t>(value);
    return true;
}

// Collects the entries in order; the first bad one stops it with its message.
class ListBuilder {
public:
    // title names the list in messages; where ("позиция", "строка") places an entry in it; empty
    // is what is said of a list without an entry.
    ListBuilder(std::string title, std::string where, std::string empty)
        : title_(std::move(title)), where_(std::move(where)), empty_(std::move(empty)) {}

    bool Add(std::string_view entry, std::size_t place, std::string& error) {
        std::uint32_t serial = 0;
        if (!ParseSerial(entry, serial)) {
            // The entry is shown as bytes a terminal cannot take for its own commands.
            error = Prefix(place) + "\"" + PrintableText(entry) + "\" не серийный номер (от " +
                    std::to_string(FirstListSerial) + " до " + std::to_string(LastListSerial) + ")";
            return false;
        }
        if (const auto [it, added] = first_.emplace(serial, place); !added) {
            error = Prefix(place) + "номер " + std::to_string(serial) + " повторяет " + where_ + " " +
                    std::to_string(it->second);
            return false;
        }
        list_.Serials.push_back(serial);
        return true;
    }

    // The password of the meter added last. Its text is never part of a message.
    bool AddPassword(std::string_view password, std::size_t place, std::string& error) {
        if (Password8 bytes{}; !PasswordFromText(password, bytes)) {
            error = Prefix(place) + PasswordCharsetMessage;
            return false;
        }
        list_.Passwords[list_.Serials.back()] = std::string(password);
        return true;
    }

    std::string Refuse(std::size_t place, const std::string& text) const { return Prefix(place) + text; }

    MeterList Finish(std::string& error) {
        if (list_.Serials.empty()) error = empty_;
        return std::move(list_);
    }

private:
    std::string Prefix(std::size_t place) const {
        return title_ + ", " + where_ + " " + std::to_string(place) + ": ";
    }

    std::string title_;
    std::string where_;
    std::string empty_;
    MeterList list_;
    std::map<std::uint32_t, std::size_t> first_;  // where each serial number first stood
};

constexpr char ListTitle[] = "Список серийных номеров";
constexpr char EmptyList[] = "пустой список";

// One line of a list: nothing, a serial number, or a serial number and its password.
bool AddLine(ListBuilder& list, std::string_view line, std::size_t place, std::string& error) {
    std::string_view rest = WithoutComment(line);
    const std::string_view serial = TakeWord(rest);
    if (serial.empty()) return true;
    if (!list.Add(serial, place, error)) return false;
    if (rest.empty()) return true;
    const std::string_view password = TakeWord(rest);
    if (!rest.empty()) {
        error = list.Refuse(place, "после пароля лишний текст (пароль - одно слово без пробелов)");
        return false;
    }
    return list.AddPassword(password, place, error);
}

MeterList ParseLines(std::string_view text, ListBuilder list, std::string& error) {
    if (text.starts_with(Utf8Mark)) text.remove_prefix(sizeof Utf8Mark - 1);  // as editors on Windows save it
    std::size_t line = 1;
    for (std::size_t start = 0; start < text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (!AddLine(list, text.substr(start, end - start), line, error)) return {};
        start = end + 1;
    }
    return list.Finish(error);
}

// The list of a file or of standard input, named in its messages.
ListBuilder SourceList(const std::string& name) {
    return ListBuilder(std::string(ListTitle) + " " + name, "строка",
                       std::string(ListTitle) + " " + name + ": " + EmptyList);
}

std::string FileName(const std::string& fileName) { return "\"" + PrintableText(fileName) + "\""; }

std::string FileRefusal(FileReadFailure failure, const std::string& name) {
    switch (failure) {
        case FileReadFailure::TooLarge: return "Файл списка серийных номеров " + name + " больше 1 МБ";
        case FileReadFailure::Folder: return name + " - папка, а не файл списка серийных номеров";
        case FileReadFailure::Link: return name + " - символическая ссылка, а не файл списка серийных номеров";
        case FileReadFailure::NotRegular:
            return name + " - не обычный файл (устройство или канал), а не файл списка серийных номеров";
        case FileReadFailure::Unreadable: break;
    }
    return "Не удалось прочитать файл списка серийных номеров " + name;
}

bool IsNullDevice(const std::string& fileName) { return fileName == "/dev/null" || fileName == "NUL"; }

}  // namespace

std::vector<std::uint32_t> ParseSerialList(std::string_view text, std::string& error) {
    ListBuilder list(ListTitle, "позиция", std::string(ListTitle) + " пуст");
    if (Trim(text).empty()) return list.Finish(error).Serials;
    std::size_t place = 1;
    for (std::size_t start = 0;; ++place) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string_view entry = Trim(text.substr(start, comma - start));
        // What follows a number may be a password typed where none is taken: it is not shown.
        if (std::string_view word = TakeWord(entry); !entry.empty()) {
            error = list.Refuse(place, "после \"" + PrintableText(word) +
                                           "\" лишний текст (пароль счетчика указывается только в списке по одному "
                                           "счетчику в строке)");
            return {};
        }
        if (!list.Add(Trim(text.substr(start, comma - start)), place, error)) return {};
        if (comma == text.size()) break;
        start = comma + 1;
    }
    return list.Finish(error).Serials;
}

MeterList ParseMeterLines(std::string_view text, std::string& error) {
    return ParseLines(text, ListBuilder(ListTitle, "строка", std::string(ListTitle) + " пуст"), error);
}

std::vector<std::uint32_t> ParseSerialLines(std::string_view text, std::string& error) {
    return ParseMeterLines(text, error).Serials;
}

MeterList ReadMeterListFile(const std::string& fileName, std::string& error) {
    const std::string name = FileName(fileName);
    if (IsNullDevice(fileName)) return ParseLines({}, SourceList(name), error);
    InputFile file;
    FileReadFailure failure = FileReadFailure::Unreadable;
    std::optional<std::string> text;
    if (file.Open(fileName, MaxSerialListFileSize, failure)) text = ReadWholeFile(file, MaxSerialListFileSize, failure);
    if (!text) {
        error = FileRefusal(failure, name);
        return {};
    }
    MeterList list = ParseLines(*text, SourceList(name), error);
    if (!list.Passwords.empty() && !file.PrivateToOwner()) {
        error = "Файл списка серийных номеров " + name +
                " хранит пароли, а прочитать его может не только его владелец: такой файл должен быть "
                "доступен только вам (chmod 600)";
        return {};
    }
    return list;
}

std::vector<std::uint32_t> ReadSerialListFile(const std::string& fileName, std::string& error) {
    return ReadMeterListFile(fileName, error).Serials;
}

MeterList ReadMeterListStream(std::istream& in, std::string& error) {
    std::string text;
    char piece[65536];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(in.gcount()));
        if (text.size() > MaxSerialListFileSize) {
            error = "Список серийных номеров со стандартного ввода больше 1 МБ";
            return {};
        }
    }
    return ParseLines(text, SourceList("со стандартного ввода"), error);
}

}  // namespace lumenor
