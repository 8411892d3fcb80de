// Arbitrary text as a typed list of serial numbers and as a list file. A list is taken whole or
// refused with a reason: what is taken is every entry of it, in order, each a distinct number in
// the range a list may hold.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/SerialList.h"

namespace {

using namespace lumenor;

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string_view Trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Taken whole (each entry is the number taken at its place) or refused with a reason.
void CheckTaken(const std::vector<std::string_view>& entries, const std::vector<std::uint32_t>& taken,
                const std::string& error) {
    Check(taken.empty() != error.empty());
    if (taken.empty()) return;
    Check(taken.size() == entries.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        Check(taken[i] >= FirstListSerial && taken[i] <= LastListSerial);
        std::string_view digits = entries[i];
        while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
        Check(digits == std::to_string(taken[i]));
    }
    std::vector<std::uint32_t> sorted = taken;
    std::sort(sorted.begin(), sorted.end());
    Check(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
}

void Typed(std::string_view text) {
    std::vector<std::string_view> entries;
    if (!Trimmed(text).empty())
        for (std::size_t start = 0;;) {
            const std::size_t comma = std::min(text.find(',', start), text.size());
            entries.push_back(Trimmed(text.substr(start, comma - start)));
            if (comma == text.size()) break;
            start = comma + 1;
        }
    std::string error;
    CheckTaken(entries, ParseSerialList(text, error), error);
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A file's line: its first word is the entry; a "#" at the start or after a blank begins a
// comment, and a second word is the meter's password.
std::string_view FirstWord(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || Blank(line[i - 1]))) line = line.substr(0, i);
    line = Trimmed(line);
    return line.substr(0, static_cast<std::size_t>(std::find_if(line.begin(), line.end(), Blank) - line.begin()));
}

void FileLines(std::string_view text) {
    std::string_view lines = text;
    if (lines.starts_with("\xEF\xBB\xBF")) lines.remove_prefix(3);  // as editors on Windows save it
    std::vector<std::string_view> entries;
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        if (const std::string_view entry = FirstWord(lines.substr(start, end - start)); !entry.empty())
            entries.push_back(entry);
        start = end + 1;
    }
    std::string error;
    CheckTaken(entries, ParseSerialLines(text, error), error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Typed(text);
    FileLines(text);
    return 0;
}
