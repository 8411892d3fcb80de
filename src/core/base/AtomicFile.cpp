#include "base/AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "base/FilePath.h"
#include "base/HeldFolder.h"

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

std::string RandomTempName(const std::string& name) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string temp = name + ".";
    for (int i = 0; i < 12; ++i) temp += Letters[pick(Generator())];
    return temp + ".tmp~";
}

bool WriteFileAtomically(const std::string& fileName, std::string_view text, FileAccess access) {
    return WriteFileAtomically(fileName, text, access, RandomTempName);
}

bool WriteFileAtomically(const std::string& fileName, std::string_view text, FileAccess access,
                         const TempNameSource& names) {
    const std::filesystem::path path = FilePath(fileName);
    const std::u8string name = path.filename().u8string();
    if (name.empty()) {
        errno = EISDIR;  // "out/" names a folder
        return false;
    }
    const std::u8string folderName = path.has_parent_path() ? path.parent_path().u8string() : u8".";
    // The folder is looked up by its name now, as the file's name would be.
    HeldFolder folder;
    if (const int error = folder.Open(std::string(folderName.begin(), folderName.end()), FolderOpen::AsNamed)) {
        errno = error;
        return false;
    }
    return WriteFileAtomically(folder, std::string(name.begin(), name.end()), text, access, names);
}

bool WriteFileAtomically(const HeldFolder& folder, const std::string& name, std::string_view text, FileAccess access,
                         const TempNameSource& names) {
    errno = EEXIST;  // what is left when every name tried was taken
    for (int tries = 0; tries < NameTries; ++tries) {
        const std::string temp = names(name);
        const NewFile made = folder.WriteNewFile(temp, text, access == FileAccess::OwnerOnly);
        if (made == NewFile::Exists) continue;  // someone else's file or link: left alone
        if (made == NewFile::Failed) return false;
        if (folder.RenameOver(temp, name)) return true;
        folder.Remove(temp);
        return false;
    }
    return false;
}

}  // namespace lumenor
