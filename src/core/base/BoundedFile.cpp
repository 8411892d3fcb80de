#include "base/BoundedFile.h"

#include <array>

namespace lumenor {

std::optional<std::string> ReadWholeFile(InputFile& file, std::uintmax_t maxSize, FileReadFailure& failure) {
    auto fail = [&failure](FileReadFailure why) -> std::optional<std::string> {
        failure = why;
        return std::nullopt;
    };
    std::string text;
    text.reserve(static_cast<std::size_t>(file.Size()));
    std::array<char, 65536> piece;
    for (;;) {
        const std::optional<std::size_t> got = file.Read(piece);
        if (!got) return fail(FileReadFailure::Unreadable);
        if (*got == 0) return text;
        text.append(piece.data(), *got);
        // The file may have grown since it was opened.
        if (text.size() > maxSize) return fail(FileReadFailure::TooLarge);
    }
}

std::optional<std::string> ReadBoundedFile(const std::string& fileName, std::uintmax_t maxSize,
                                           FileReadFailure* failure) {
    InputFile file;
    FileReadFailure why = FileReadFailure::Unreadable;
    std::optional<std::string> text;
    if (file.Open(fileName, maxSize, why)) text = ReadWholeFile(file, maxSize, why);
    if (!text && failure) *failure = why;
    return text;
}

}  // namespace lumenor
