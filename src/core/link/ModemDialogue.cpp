#include "link/ModemDialogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace lumenor {
namespace {

struct WordInfo {
    ModemWord Word;
    std::string_view Text;
    std::string_view Meaning;  // for a failure word
};

// Longer words before the words they start with.
constexpr WordInfo Words[] = {
    {ModemWord::Ok, "OK", {}},
    {ModemWord::Connect, "CONNECT", {}},
    {ModemWord::Ring, "RING", {}},
    {ModemWord::Busy, "BUSY", "номер занят"},
    {ModemWord::NoCarrier, "NO CARRIER", "связь не установлена или прервана"},
    {ModemWord::NoAnswer, "NO ANSWER", "вызываемый модем не отвечает"},
    {ModemWord::NoDialtone, "NO DIALTONE", "нет гудка в линии"},
    {ModemWord::NoDialtone, "NO DIAL TONE", "нет гудка в линии"},
    {ModemWord::Error, "ERROR", "модем не принял команду"},
};

constexpr std::string_view CarrierLost = "NO CARRIER";
constexpr std::size_t LongestNumber = 40;
constexpr std::size_t LongestInit = 60;

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

const WordInfo* Find(ModemWord word) {
    const auto* it = std::find_if(std::begin(Words), std::end(Words), [&](const WordInfo& w) { return w.Word == word; });
    return it == std::end(Words) ? nullptr : it;
}

}  // namespace

ModemReply ParseModemReply(std::string_view line) {
    line = Trimmed(line);
    if (line == "OK") return {ModemWord::Ok};
    for (const WordInfo& w : Words) {
        if (w.Word == ModemWord::Ok || line.substr(0, w.Text.size()) != w.Text) continue;
        const std::string_view rest = line.substr(w.Text.size());
        if (w.Word != ModemWord::Connect) {
            if (Trimmed(rest).empty()) return {w.Word};
            continue;
        }
        // "CONNECT", "CONNECT 9600", "CONNECT 9600/V110": the speed is the number that follows.
        if (!rest.empty() && rest.front() != ' ' && rest.front() != '/') continue;
        const std::string_view digits = Trimmed(rest);
        int speed = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), speed);
        return {ModemWord::Connect, std::max(speed, 0)};
    }
    return {};
}

bool IsModemFailure(ModemWord word) { return Find(word) && !Find(word)->Meaning.empty(); }

std::string_view ModemFailureMeaning(ModemWord word) {
    const WordInfo* w = Find(word);
    return w ? w->Meaning : std::string_view();
}

std::string_view ModemWordText(ModemWord word) {
    const WordInfo* w = Find(word);
    return w ? w->Text : std::string_view();
}

void ModemLineReader::Feed(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

std::optional<std::string> ModemLineReader::Next() {
    const auto isEnd = [](std::uint8_t b) { return b == '\r' || b == '\n'; };
    for (;;) {
        const auto start = std::find_if_not(bytes_.begin(), bytes_.end(), isEnd);
        auto end = std::find_if(start, bytes_.end(), isEnd);
        if (end == bytes_.end() && static_cast<std::size_t>(end - start) < LongestLine) {
            // The line end before data that follows the last line is the data's to drop (TakeRest);
            // only a run of blank lines is no one's.
            if (static_cast<std::size_t>(start - bytes_.begin()) > LongestLine) bytes_.erase(bytes_.begin(), start);
            return std::nullopt;
        }
        if (static_cast<std::size_t>(end - start) > LongestLine) end = start + LongestLine;
        std::string line(start, end);
        bytes_.erase(bytes_.begin(), end);
        if (!line.empty()) return line;
    }
}

std::vector<std::uint8_t> ModemLineReader::TakeRest() {
    // The line end of the last line comes before the data; the data itself may begin with a CR.
    std::size_t skip = 0;
    if (skip < bytes_.size() && bytes_[skip] == '\r') ++skip;
    if (skip < bytes_.size() && bytes_[skip] == '\n') ++skip;
    std::vector<std::uint8_t> rest(bytes_.begin() + static_cast<std::ptrdiff_t>(skip), bytes_.end());
    bytes_.clear();
    return rest;
}

bool CarrierWatch::Feed(std::span<const std::uint8_t> bytes) {
    tail_.append(bytes.begin(), bytes.end());
    const bool seen = tail_.find(CarrierLost) != std::string::npos;
    if (tail_.size() >= CarrierLost.size()) tail_.erase(0, tail_.size() - (CarrierLost.size() - 1));
    return seen;
}

bool ValidDialNumber(std::string_view number) {
    constexpr std::string_view allowed = "0123456789+*#,WP";
    return !number.empty() && number.size() <= LongestNumber &&
           number.find_first_not_of(allowed) == std::string_view::npos;
}

bool ValidModemInit(std::string_view init) {
    if (init.size() < 2 || init.size() > LongestInit) return false;
    if (std::toupper(static_cast<unsigned char>(init[0])) != 'A' ||
        std::toupper(static_cast<unsigned char>(init[1])) != 'T')
        return false;
    return std::all_of(init.begin(), init.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace lumenor
