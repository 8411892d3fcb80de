#pragma once
// A small INI-file reader and writer that keeps the file's own order: keys already in the file stay
// where they are, new keys go to the end of their section, other sections and lines are untouched.
// Section and key names compare without regard to ASCII case.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenor {

class IniFile {
public:
    // The largest file read: a full template is under 2 MiB, so anything far larger is no file of
    // this program.
    static constexpr std::uintmax_t MaxFileSize = 16 * 1024 * 1024;

    // The document, or nothing when the file is missing, is not a regular file (a device or a pipe
    // may never end), is larger than MaxFileSize or cannot be read whole.
    static std::optional<IniFile> Read(const std::string& fileName);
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

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    std::string Text() const;
    // Written to a temporary file beside the target and renamed over it, so a failure never
    // leaves a half-written file. False when the file could not be written.
    bool Save(const std::string& fileName) const;

private:
    struct Line {
        std::string text;     // the line as it stands, without its line end
        std::string section;  // for a section header: its name
        std::string key;      // for a key line: its name
        std::string value;
        enum Kind { Other, Header, Key } kind = Other;
    };
    std::vector<Line> lines_;

    std::optional<std::size_t> FindHeader(std::string_view section) const;
    std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const;
    std::size_t SectionEnd(std::size_t header) const;
};

// Who may read a written file: the umask's choice, or its owner only (files that carry passwords).
enum class FileAccess { Default, OwnerOnly };

// Writes text to fileName through a temporary file in the same folder and a rename; a file of that
// name stays as it was unless the whole text was written.
bool WriteFileAtomically(const std::string& fileName, std::string_view text, FileAccess access = FileAccess::Default);

}  // namespace lumenor
