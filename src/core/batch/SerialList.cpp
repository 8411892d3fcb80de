#include "batch/SerialList.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "base/BoundedFile.h"
#include "base/PrintableText.h"

namespace lumenor {
namespace {

constexpr char Utf8Mark[] = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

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
    // title names the list in messages; where ("позиция", "строка") places an entry in it.
    ListBuilder(std::string title, std::string where) : title_(std::move(title)), where_(std::move(where)) {}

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
        serials_.push_back(serial);
        return true;
    }

    std::vector<std::uint32_t> Finish(std::string& error) {
        if (serials_.empty()) error = title_ + " пуст";
        return std::move(serials_);
    }

private:
    std::string Prefix(std::size_t place) const {
        return title_ + ", " + where_ + " " + std::to_string(place) + ": ";
    }

    std::string title_;
    std::string where_;
    std::vector<std::uint32_t> serials_;
    std::map<std::uint32_t, std::size_t> first_;  // where each serial number first stood
};

constexpr char ListTitle[] = "Список серийных номеров";

std::vector<std::uint32_t> ParseLines(std::string_view text, const std::string& title, std::string& error) {
    if (text.starts_with(Utf8Mark)) text.remove_prefix(sizeof Utf8Mark - 1);  // as editors on Windows save it
    ListBuilder list(title, "строка");
    std::size_t line = 1;
    for (std::size_t start = 0; start < text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view entry = Trim(text.substr(start, end - start));
        start = end + 1;
        if (entry.empty() || entry.front() == '#') continue;
        if (!list.Add(entry, line, error)) return {};
    }
    return list.Finish(error);
}

}  // namespace

std::vector<std::uint32_t> ParseSerialList(std::string_view text, std::string& error) {
    ListBuilder list(ListTitle, "позиция");
    if (Trim(text).empty()) return list.Finish(error);
    std::size_t place = 1;
    for (std::size_t start = 0;; ++place) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (!list.Add(Trim(text.substr(start, comma - start)), place, error)) return {};
        if (comma == text.size()) break;
        start = comma + 1;
    }
    return list.Finish(error);
}

std::vector<std::uint32_t> ParseSerialLines(std::string_view text, std::string& error) {
    return ParseLines(text, ListTitle, error);
}

std::vector<std::uint32_t> ReadSerialListFile(const std::string& fileName, std::string& error) {
    FileReadFailure failure = FileReadFailure::Unreadable;
    const std::optional<std::string> text = ReadBoundedFile(fileName, MaxSerialListFileSize, &failure);
    const std::string name = "\"" + PrintableText(fileName) + "\"";
    if (text) return ParseLines(*text, std::string(ListTitle) + " " + name, error);
    switch (failure) {
        case FileReadFailure::TooLarge:
            error = "Файл списка серийных номеров " + name + " больше 1 МБ";
            break;
        case FileReadFailure::Folder:
            error = name + " - папка, а не файл списка серийных номеров";
            break;
        case FileReadFailure::Link:
            error = name + " - символическая ссылка, а не файл списка серийных номеров";
            break;
        case FileReadFailure::NotRegular:
            error = name + " - не обычный файл (устройство или канал), а не файл списка серийных номеров";
            break;
        case FileReadFailure::Unreadable:
            error = "Не удалось прочитать файл списка серийных номеров " + name;
            break;
    }
    return {};
}

}  // namespace lumenor
