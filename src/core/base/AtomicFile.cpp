/*
 * Replaces a file by writing the text under a new name beside it and renaming that over the
 * target. The shorter overload supplies random names; the longer one takes names from its caller
 * and moves to the next only when a name is already taken. Any other failure ends the attempt at
 * once.
 */
#include "base/AtomicFile.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "base/FilePath.h"
#include "base/PathsPlatform.h"

namespace lumenor {
namespace {

// A name is taken only by a file already there; that many clashes in a row mean the folder is
// unusable (or someone is filling it on purpose).
constexpr int NameTries = 100;

// One generator per thread, so no lock is needed. Clock and thread id are mixed into the seed so
// that threads still differ where random_device gives the same numbers.
std::mt19937_64& Generator() {
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        const auto thread = static_cast<std::uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
        std::seed_seq seed{device(), device(), static_cast<unsigned>(now), static_cast<unsigned>(now >> 32),
                           static_cast<unsigned>(thread)};
        return std::mt19937_64(seed);
    }();
    return generator;
}

}  // namespace

std::string RandomTempName(const std::string& fileName) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The array has 36 characters and a terminating zero, so its size is 37 and the last usable
    // index is 35; the bounds of the distribution are inclusive.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string name = fileName + ".";
    for (int i = 0; i < 12; ++i) name += Letters[pick(Generator())];
    return name + ".tmp~";
}

bool WriteFileAtomically(const std::string& fileName, std::string_view text, FileAccess access) {
    return WriteFileAtomically(fileName, text, access, RandomTempName);
}

bool WriteFileAtomically(const std::string& fileName, std::string_view text, FileAccess access,
                         const TempNameSource& names) {
    for (int tries = 0; tries < NameTries; ++tries) {
        const std::string temp = names(fileName);
        const NewFile made = WriteNewFile(temp, text, access == FileAccess::OwnerOnly);
        if (made == NewFile::Exists) continue;  // someone else's file or link: left alone
        if (made == NewFile::Failed) return false;
        if (RenameOver(temp, fileName)) return true;
        // The target is untouched at this point. An error from the removal is ignored because the
        // result is false either way.
        std::error_code ec;
        std::filesystem::remove(FilePath(temp), ec);
        return false;
    }
    return false;
}

}  // namespace lumenor
