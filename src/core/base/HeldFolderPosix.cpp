#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <utility>

#include "base/HeldFolder.h"

namespace lumenor {
namespace {

constexpr int ProbeTries = 16;
constexpr mode_t OthersWriteBits = S_IWGRP | S_IWOTH;

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The process, the moment and a counter: a name no other writer in the folder picks at the same time;
// O_EXCL makes sure of it.
std::string ProbeName() {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return ".lumenor-probe-" + std::to_string(::getpid()) + "-" + std::to_string(ticks) + "-" +
           std::to_string(counter++) + ".tmp";
}

constexpr int NewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

void HeldFolder::Close() {
    if (native_ != -1) ::close(static_cast<int>(native_));
    native_ = -1;
}

int HeldFolder::Open(const std::string& path, FolderOpen how) {
    Close();
    const int flags = O_DIRECTORY | O_CLOEXEC | (how == FolderOpen::Held ? O_NOFOLLOW : 0);
    int fd = ::open(path.c_str(), O_RDONLY | flags);
#ifdef O_PATH
    // A folder one may write to but not list still takes files by name.
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_PATH | flags);
#endif
    if (fd < 0) return errno;
    path_ = path;
    native_ = fd;
    return 0;
}

FolderKeeping HeldFolder::Keeping() const {
    struct stat st {};
    if (::fstat(static_cast<int>(native_), &st) != 0) return FolderKeeping::OtherOwner;
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return FolderKeeping::OtherOwner;
    if ((st.st_mode & OthersWriteBits) && !(st.st_mode & S_ISVTX)) return FolderKeeping::OthersWrite;
    return FolderKeeping::Private;
}

void HeldFolder::KeepToOwner() const {
    struct stat st {};
    const int dir = static_cast<int>(native_);
    if (::fstat(dir, &st) == 0) ::fchmod(dir, st.st_mode & 07777 & ~OthersWriteBits);
}

int HeldFolder::TakesNewFile() const {
    const int dir = static_cast<int>(native_);
    int error = EEXIST;
    for (int i = 0; i < ProbeTries && error == EEXIST; ++i) {
        const std::string name = ProbeName();
        const int fd = ::openat(dir, name.c_str(), NewFileFlags, 0600);
        if (fd < 0) {
            error = errno;
            continue;
        }
        ::close(fd);
        ::unlinkat(dir, name.c_str(), 0);
        return 0;
    }
    return error;
}

bool HeldFolder::HoldsFolder(const std::string& name) const {
    struct stat st {};
    return ::fstatat(static_cast<int>(native_), name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
}

NewFile HeldFolder::WriteNewFile(const std::string& name, std::string_view text, bool ownerOnly) const {
    // O_EXCL fails on any name that exists, a dangling link included; O_NOFOLLOW says so twice.
    const int fd = ::openat(static_cast<int>(native_), name.c_str(), NewFileFlags, ownerOnly ? 0600 : 0666);
    if (fd < 0) return errno == EEXIST ? NewFile::Exists : NewFile::Failed;
    int error = 0;
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return NewFile::Created;
    Remove(name);
    errno = error;
    return NewFile::Failed;
}

bool HeldFolder::RenameOver(const std::string& from, const std::string& to) const {
    const int dir = static_cast<int>(native_);
    if (::renameat(dir, from.c_str(), dir, to.c_str()) != 0) return false;
    // The rename itself lives in the folder. Some file systems cannot sync a folder (nor can a
    // folder opened for its names only); the file is replaced all the same, so that is no failure.
    ::fsync(dir);
    return true;
}

void HeldFolder::Remove(const std::string& name) const {
    const int error = errno;
    ::unlinkat(static_cast<int>(native_), name.c_str(), 0);
    errno = error;
}

}  // namespace lumenor
