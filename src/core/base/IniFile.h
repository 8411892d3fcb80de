#pragma once
// A small INI-file reader and writer that keeps the file's own order: keys already in the file stay
// where they are, new keys go to the end of their section, other sections and lines are untouched.
// Section and key names compare without regard to ASCII case.
//
// The text is held once; lines are kept as places in it (12 bytes each), and a run of lines that
// are neither headers nor keys (blank lines, comments) as one entry, so a document never takes much
// more memory than its file whatever the file holds.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/AtomicFile.h"
#include "base/BoundedFile.h"

namespace lumenor {

class IniFile {
public:
    // The largest file read. The largest template the program writes (every zone list full: 50
    // holidays and 12 months of three day kinds, 86 lists of 256 zones of three keys of at most 22
    // bytes such as "CZone50_Tarif256=255\r\n") measures 1 320 033 bytes, 1.26 MiB, of which the
    // zones are 1 314 552 and everything else under 6 KB; a settings file is a few hundred bytes.
    // 4 MiB leaves three times the largest template and still bounds what a stray file can cost.
    static constexpr std::uintmax_t MaxFileSize = 4 * 1024 * 1024;

    using ReadFailure = FileReadFailure;
    // The document, or nothing when the file is missing, is a link or a folder, is not a regular
    // file (a device or a pipe may never end), is larger than MaxFileSize or cannot be read whole;
    // failure (when given) says which. The file is opened once and what was opened is checked.
    static std::optional<IniFile> Read(const std::string& fileName, ReadFailure* failure = nullptr);
    // An empty document when the file cannot be read (as Read).
    static IniFile Load(const std::string& fileName);
    static IniFile Parse(std::string_view text);

    bool HasSection(std::string_view section) const;
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // A value that is not an integer reads as the default, like a missing key.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    // Keys of a section in file order, with their values.
    std::vector<std::pair<std::string, std::string>> Section(std::string_view section) const;
    // The same without copies: the views last until the document changes.
    void ForEachKey(std::string_view section,
                    const std::function<void(std::string_view key, std::string_view value)>& visit) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    std::string Text() const;
    // Written to a temporary file beside the target and renamed over it, so a failure never
    // leaves a half-written file. False when the file could not be written.
    bool Save(const std::string& fileName) const;

private:
    enum class Kind : std::uint8_t { Other, Header, Key };
    // A header or key line without its line end, or a run of other lines with the line ends
    // between them (an added blank line is an empty run).
    struct Line {
        std::uint32_t begin = 0, size = 0;
        Kind kind = Kind::Other;
    };
    std::string text_;  // the file's text, then the text of every line written since
    std::vector<Line> lines_;

    static IniFile FromText(std::string text);
    std::string_view View(const Line& line) const;
    std::string_view HeaderName(const Line& line) const;
    std::pair<std::string_view, std::string_view> KeyOf(const Line& line) const;
    Line Store(Kind kind, std::string_view text);

    std::optional<std::size_t> FindHeader(std::string_view section) const;
    std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const;
    std::size_t SectionEnd(std::size_t header) const;
};

}  // namespace lumenor
