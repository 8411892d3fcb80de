#include "base/IniFile.h"

#include <limits>
#include <stdexcept>

#include "base/Numbers.h"

namespace lumenor {
namespace {

// Only A to Z are folded; other bytes, such as Cyrillic letters in UTF-8, must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The length check keeps front and back off an empty view. "[]" counts as a header with an empty
// name.
bool IsHeader(std::string_view trimmed) {
    return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

// FromText tests for a header first, so "[a=b]" does not become a key.
bool IsKey(std::string_view trimmed) {
    return trimmed.find('=') != std::string_view::npos && !trimmed.starts_with(';');
}

// One line of the file without its line end: a CR before the LF goes with the LF.
std::string_view WithoutCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Places are 32 bits, which a file of at most a few MiB never comes near.
void CheckSize(std::size_t size) {
    // Has to come before sizes and offsets are narrowed to the 32-bit fields of Line.
    if (size > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("INI text too long");
}

}  // namespace

std::optional<IniFile> IniFile::Read(const std::string& fileName, ReadFailure* failure) {
    std::optional<std::string> text = ReadBoundedFile(fileName, MaxFileSize, failure);
    if (text) return FromText(std::move(*text));
    return std::nullopt;
}

// The reason for a failure is lost here; a caller that must tell an unreadable file from an empty
// one uses Read.
IniFile IniFile::Load(const std::string& fileName) { return Read(fileName).value_or(IniFile{}); }

IniFile IniFile::Parse(std::string_view text) { return FromText(std::string(text)); }

IniFile IniFile::FromText(std::string text) {
    CheckSize(text.size());
    IniFile ini;
    ini.text_ = std::move(text);
    const std::string_view all = ini.text_;
    // Skipping the byte-order mark lets a header on the first line be recognised. No entry covers
    // the mark, so Text() does not write it.
    std::size_t pos = all.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < all.size()) {
        const std::size_t eol = all.find('\n', pos);
        const std::size_t end = eol == std::string_view::npos ? all.size() : eol;
        const std::string_view line = WithoutCr(all.substr(pos, end - pos));
        const std::string_view trimmed = Trim(line);
        const Kind kind = IsHeader(trimmed) ? Kind::Header : IsKey(trimmed) ? Kind::Key : Kind::Other;
        // Neighbouring other lines lie side by side in text_, so the run grows by moving its end.
        // In "; a\n\n[S]\nk=1" the first two lines become one run at 0 of size 4, the header is at
        // 5 and the key at 9, each of size 3.
        if (kind == Kind::Other && !ini.lines_.empty() && ini.lines_.back().kind == Kind::Other) {
            ini.lines_.back().size = static_cast<std::uint32_t>(end - ini.lines_.back().begin);
        } else {
            const std::size_t size = kind == Kind::Other ? end - pos : line.size();
            ini.lines_.push_back({static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(size), kind});
        }
        // Steps over the LF. After a last line without one, pos passes the size and the loop ends.
        pos = end + 1;
    }
    return ini;
}

std::string_view IniFile::View(const Line& line) const {
    return std::string_view(text_).substr(line.begin, line.size);
}

// Valid for Header entries only, since it cuts one character off each end: "[ Main ]" gives
// "Main".
std::string_view IniFile::HeaderName(const Line& line) const {
    const std::string_view t = Trim(View(line));
    return Trim(t.substr(1, t.size() - 2));
}

// Splits at the first equals sign, so "a = b=c" gives "a" and "b=c". The entry must be a Key,
// which guarantees there is a sign to find.
std::pair<std::string_view, std::string_view> IniFile::KeyOf(const Line& line) const {
    const std::string_view t = Trim(View(line));
    const auto eq = t.find('=');
    return {Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

// Appending may move the buffer of text_, which ends the life of views taken earlier; the offsets
// in lines_ stay right. The caller has to put the returned entry into lines_.
IniFile::Line IniFile::Store(Kind kind, std::string_view text) {
    CheckSize(text_.size() + text.size());
    const Line line{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(text.size()), kind};
    text_ += text;
    return line;
}

std::optional<std::size_t> IniFile::FindHeader(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Header && SameName(HeaderName(lines_[i]), section)) return i;
    return std::nullopt;
}

// If a section name occurs more than once, all its parts are searched and the first matching key
// wins.
std::optional<std::size_t> IniFile::FindKey(std::string_view section, std::string_view key) const {
    bool inSection = section.empty();  // keys before the first header belong to the unnamed section
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Header) inSection = SameName(HeaderName(lines_[i]), section);
        if (inSection && lines_[i].kind == Kind::Key && SameName(KeyOf(lines_[i]).first, key)) return i;
    }
    return std::nullopt;
}

// Index just past the section's last key, or past the header if it has none. Blank lines and
// comments before the next header thus stay behind a new key: with a header at 2, keys at 3 and 5
// and a comment at 6, the result is 6.
std::size_t IniFile::SectionEnd(std::size_t header) const {
    std::size_t end = header + 1;
    for (std::size_t i = header + 1; i < lines_.size() && lines_[i].kind != Kind::Header; ++i)
        if (lines_[i].kind == Kind::Key) end = i + 1;
    return end;
}

bool IniFile::HasSection(std::string_view section) const { return FindHeader(section).has_value(); }

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    if (const auto i = FindKey(section, key)) return std::string(KeyOf(lines_[*i]).second);
    return std::nullopt;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    return Find(section, key).value_or(std::string(def));
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t def) const {
    std::int32_t value = def;
    if (const auto text = Find(section, key); text && ParseIniInteger(*text, value)) return value;
    // Returns def, not value, so the result does not depend on what a failed conversion left
    // there.
    return def;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// The visitor must not write to the document: the loop is walking lines_, and the views point into
// text_. Repeated keys are each visited, while Find returns just the first.
void IniFile::ForEachKey(std::string_view section,
                         const std::function<void(std::string_view, std::string_view)>& visit) const {
    bool inSection = section.empty();
    for (const Line& line : lines_) {
        if (line.kind == Kind::Header) inSection = SameName(HeaderName(line), section);
        if (!inSection || line.kind != Kind::Key) continue;
        const auto [key, value] = KeyOf(line);
        visit(key, value);
    }
}

std::vector<std::pair<std::string, std::string>> IniFile::Section(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> keys;
    ForEachKey(section, [&](std::string_view key, std::string_view value) { keys.emplace_back(key, value); });
    return keys;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (const auto i = FindKey(section, key)) {
        // The file's own spelling of the name stays.
        const std::string line = std::string(KeyOf(lines_[*i]).first) + "=" + std::string(value);
        // The replaced text stays in text_ unreferenced, so the buffer grows with each write;
        // Text() leaves it out.
        lines_[*i] = Store(Kind::Key, line);
        return;
    }
    const std::string line = std::string(key) + "=" + std::string(value);
    if (const auto header = FindHeader(section)) {
        const Line stored = Store(Kind::Key, line);
        // Store changes text_ only, so the header index found above still holds here.
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*header)), stored);
        return;
    }
    if (!lines_.empty()) {
        const std::string_view last = View(lines_.back());
        const auto lf = last.rfind('\n');
        // Separates the new section with a blank line unless the document already ends in one. The
        // last entry may be a run, so only what follows its final LF counts: "; x\n" ends in a
        // blank line, "; x" does not.
        if (!Trim(lf == std::string_view::npos ? last : last.substr(lf + 1)).empty())
            lines_.push_back(Store(Kind::Other, {}));
    }
    lines_.push_back(Store(Kind::Header, "[" + std::string(section) + "]"));
    lines_.push_back(Store(Kind::Key, line));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

// Line ends come out as CR LF whatever the input had, and the last line gets one too.
std::string IniFile::Text() const {
    std::string out;
    out.reserve(text_.size() + 2 * lines_.size());
    for (const Line& line : lines_) {
        std::string_view text = View(line);
        if (line.kind != Kind::Other) {
            out.append(text).append("\r\n");
            continue;
        }
        // The body runs at least once, so the empty run added by WriteString still gives one blank
        // line.
        while (true) {  // each line of the run with CR LF
            const auto lf = text.find('\n');
            out.append(WithoutCr(text.substr(0, lf))).append("\r\n");
            if (lf == std::string_view::npos) break;
            text.remove_prefix(lf + 1);
        }
    }
    return out;
}

bool IniFile::Save(const std::string& fileName) const { return WriteFileAtomically(fileName, Text()); }

}  // namespace lumenor
