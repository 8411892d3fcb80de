#include "base/BoundedFile.h"

#include <array>

namespace lumenor {

std::optional<std::string> ReadBoundedFile(const std::string& fileName, std::uintmax_t maxSize,
                                           FileReadFailure* failure) {
    auto fail = [failure](FileReadFailure why) -> std::optional<std::string> {
        if (failure) *failure = why;
        return std::nullopt;
    };
    InputFile file;
    FileReadFailure why = FileReadFailure::Unreadable;
    if (!file.Open(fileName, maxSize, why)) return fail(why);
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

}  // namespace lumenor
