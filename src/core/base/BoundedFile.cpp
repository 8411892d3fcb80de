/*
 * Reads a regular file into memory under a size limit. The limit is applied twice, to the size the
 * file system reports and to the bytes actually read.
 */
#include "base/BoundedFile.h"

#include <filesystem>
#include <fstream>

#include "base/FilePath.h"

namespace lumenor {

std::optional<std::string> ReadBoundedFile(const std::string& fileName, std::uintmax_t maxSize,
                                           FileReadFailure* failure) {
    namespace fs = std::filesystem;
    auto fail = [failure](FileReadFailure why) -> std::optional<std::string> {
        if (failure) *failure = why;
        return std::nullopt;
    };
    std::error_code ec;
    const fs::path path = FilePath(fileName);
    // Tested before the regular-file check, which would report a folder as merely unreadable. A
    // missing file fails that second check.
    if (fs::is_directory(path, ec)) return fail(FileReadFailure::Folder);
    if (!fs::is_regular_file(path, ec)) return fail(FileReadFailure::Unreadable);
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return fail(FileReadFailure::Unreadable);
    if (size > maxSize) return fail(FileReadFailure::TooLarge);
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(FileReadFailure::Unreadable);
    // Read in pieces up to the limit: the file may have grown since its size was taken.
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    char piece[65536];
    // The last piece is usually short and makes read fail, so gcount keeps it: 70000 bytes arrive
    // as 65536 and then 4464.
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxSize) return fail(FileReadFailure::TooLarge);
    }
    if (in.bad()) return fail(FileReadFailure::Unreadable);
    return text;
}

}  // namespace lumenor
