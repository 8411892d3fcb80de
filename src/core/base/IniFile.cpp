#include "base/IniFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/FilePath.h"
#include "base/Numbers.h"
#include "base/PathsPlatform.h"

namespace lumenor {
namespace {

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

}  // namespace

std::optional<IniFile> IniFile::Read(const std::string& fileName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path = FilePath(fileName);
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > MaxFileSize) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Read in pieces up to the limit: the file may have grown since its size was taken.
    std::string text;
    char piece[65536];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(in.gcount()));
        if (text.size() > MaxFileSize) return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    return Parse(text);
}

IniFile IniFile::Load(const std::string& fileName) { return Read(fileName).value_or(IniFile{}); }

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string current;
    while (!text.empty()) {
        const auto eol = text.find('\n');
        std::string_view raw = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        Line line{std::string(raw), {}, {}, {}, Line::Other};
        const std::string_view t = Trim(raw);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            line.kind = Line::Header;
            current = std::string(Trim(t.substr(1, t.size() - 2)));
            line.section = current;
        } else if (const auto eq = t.find('='); eq != std::string_view::npos && !t.starts_with(';')) {
            line.kind = Line::Key;
            line.section = current;
            line.key = std::string(Trim(t.substr(0, eq)));
            line.value = std::string(Trim(t.substr(eq + 1)));
        }
        ini.lines_.push_back(std::move(line));
    }
    return ini;
}

std::optional<std::size_t> IniFile::FindHeader(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Header && SameName(lines_[i].section, section)) return i;
    return std::nullopt;
}

std::optional<std::size_t> IniFile::FindKey(std::string_view section, std::string_view key) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Key && SameName(lines_[i].section, section) &&
            SameName(lines_[i].key, key))
            return i;
    return std::nullopt;
}

std::size_t IniFile::SectionEnd(std::size_t header) const {
    std::size_t end = header + 1;
    for (std::size_t i = header + 1; i < lines_.size() && lines_[i].kind != Line::Header; ++i)
        if (lines_[i].kind == Line::Key) end = i + 1;
    return end;
}

bool IniFile::HasSection(std::string_view section) const { return FindHeader(section).has_value(); }

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    if (const auto i = FindKey(section, key)) return lines_[*i].value;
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
    return def;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::pair<std::string, std::string>> IniFile::Section(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const Line& line : lines_)
        if (line.kind == Line::Key && SameName(line.section, section)) keys.emplace_back(line.key, line.value);
    return keys;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Line line{std::string(key) + "=" + std::string(value), std::string(section), std::string(key),
              std::string(value), Line::Key};
    if (const auto i = FindKey(section, key)) {
        line.key = lines_[*i].key;  // keep the file's own spelling of the name
        line.section = lines_[*i].section;
        line.text = line.key + "=" + line.value;
        lines_[*i] = std::move(line);
        return;
    }
    if (const auto header = FindHeader(section)) {
        line.section = lines_[*header].section;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*header)), std::move(line));
        return;
    }
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back({});
    lines_.push_back({"[" + std::string(section) + "]", std::string(section), {}, {}, Line::Header});
    lines_.push_back(std::move(line));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

std::string IniFile::Text() const {
    std::string text;
    for (const Line& line : lines_) text += line.text + "\r\n";
    return text;
}

bool IniFile::Save(const std::string& fileName) const { return WriteFileAtomically(fileName, Text()); }

bool WriteFileAtomically(const std::string& fileName, std::string_view text, FileAccess access) {
    namespace fs = std::filesystem;
    const fs::path target = FilePath(fileName);
    const fs::path temp = FilePath(fileName + ".tmp~");
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        if (access == FileAccess::OwnerOnly) {
            // Narrowed while the file is still empty, so no one else ever sees its content.
            fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
            if (ec) {
                out.close();
                fs::remove(temp, ec);
                return false;
            }
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    if (!FlushFileToDisk(fileName + ".tmp~")) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
    }
    return !ec;
}

}  // namespace lumenor
