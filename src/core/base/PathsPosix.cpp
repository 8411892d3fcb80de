/*
 * Supplies the POSIX half of the path and file helpers. Replacing a file safely takes two calls in
 * order: WriteNewFile puts the full text on the disk under a new name, then RenameOver moves it
 * into place and syncs the folder.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/Paths.h"
#include "base/PathsPlatform.h"

namespace lumenor {

const char PathDelim = '/';
const char* const UserDataVariable = "XDG_DATA_HOME";

std::string ProgramPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::string UserDataRoot() {
    // A relative or empty value is passed over, and HOME is tried under the same rule.
    if (const char* xdg = std::getenv(UserDataVariable); xdg && xdg[0] == PathDelim) return xdg;
    if (const char* home = std::getenv("HOME"); home && home[0] == PathDelim)
        return std::string(home) + "/.local/share";
    return {};
}

bool IsSharedProgramFolder(const std::string& folder) {
    static constexpr std::string_view Shared[] = {"/usr/bin/", "/usr/local/bin/", "/bin/", "/usr/sbin/",
                                                  "/usr/local/sbin/", "/sbin/"};
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    // Compares the spelling only: "/usr/bin" matches once its slash is added, while a subfolder or
    // a link to it does not.
    return std::find(std::begin(Shared), std::end(Shared), path) != std::end(Shared);
}

NewFile CreateScratchFile(const std::string& name) {
    // The "x" makes fopen fail with EEXIST instead of truncating a file that is there.
    std::FILE* f = std::fopen(name.c_str(), "w+bx");
    if (!f) return errno == EEXIST ? NewFile::Exists : NewFile::Failed;
    return std::fclose(f) == 0 ? NewFile::Created : NewFile::Failed;
}

namespace {

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        // A signal before any byte was written is no error. A short write is also normal, so the
        // loop goes on with the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

NewFile WriteNewFile(const std::string& name, std::string_view text, bool ownerOnly) {
    // O_EXCL fails on any name that exists, a dangling link included; O_NOFOLLOW says so twice.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (fd < 0) return errno == EEXIST ? NewFile::Exists : NewFile::Failed;
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failed write, and its own
    // error counts too.
    written = ::close(fd) == 0 && written;
    if (written) return NewFile::Created;
    ::unlink(name.c_str());
    // Only a file this call created gets this far, so the unlink cannot remove someone else's.
    return NewFile::Failed;
}

bool RenameOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    // The rename itself lives in the folder. Some file systems cannot sync a folder; the file is
    // replaced all the same, so that is no failure.
    const std::string folder = std::filesystem::path(to).parent_path().string();
    // A bare file name has no parent path; its folder is the current one.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

}  // namespace lumenor
