#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <utility>

#include "base/HeldFolder.h"
#include "base/WideText.h"

namespace lumenor {
namespace {

constexpr int ProbeTries = 16;

int ErrnoFor(DWORD code) {
    switch (code) {
        case ERROR_FILE_EXISTS: case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_DRIVE: return ENOENT;
        case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: return EACCES;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        default: return EIO;
    }
}

// errno from the last Windows call, for callers that say why in the system's words.
int LastErrno() { return errno = ErrnoFor(::GetLastError()); }

HANDLE Handle(std::intptr_t native) { return reinterpret_cast<HANDLE>(native); }

bool WriteAll(HANDLE h, std::string_view text) {
    constexpr std::size_t Piece = 1u << 30;
    while (!text.empty()) {
        const DWORD size = static_cast<DWORD>(std::min(text.size(), Piece));
        DWORD written = 0;
        if (!::WriteFile(h, text.data(), size, &written, nullptr) || written == 0) return false;
        text.remove_prefix(written);
    }
    return true;
}

// The process, the moment and a counter: a name no other writer in the folder picks at the same time;
// CREATE_NEW makes sure of it.
std::string ProbeName() {
    static std::atomic<unsigned> counter{0};
    return ".lumenor-probe-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(::GetTickCount64()) +
           "-" + std::to_string(counter++) + ".tmp";
}

}  // namespace

void HeldFolder::Close() {
    if (native_ != -1) ::CloseHandle(Handle(native_));
    native_ = -1;
}

int HeldFolder::Open(const std::string& path, FolderOpen how) {
    Close();
    const bool held = how == FolderOpen::Held;
    // Without FILE_SHARE_DELETE nobody renames or removes the folder while the handle is open.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (held ? 0 : FILE_SHARE_DELETE);
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (held ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    const HANDLE h = ::CreateFileW(WideFromUtf8(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                   share, nullptr, OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastErrno();
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = ::GetFileInformationByHandle(h, &info) != 0;
    const bool folder = read && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                        !(held && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT));
    if (!folder) {
        ::CloseHandle(h);
        return read ? ENOTDIR : EIO;
    }
    path_ = path;
    if (!path_.empty() && path_.back() != '\\' && path_.back() != '/') path_ += '\\';
    native_ = reinterpret_cast<std::intptr_t>(h);
    return 0;
}

FolderKeeping HeldFolder::Keeping() const { return FolderKeeping::Private; }

void HeldFolder::KeepToOwner() const {}

int HeldFolder::TakesNewFile() const {
    int error = EEXIST;
    for (int i = 0; i < ProbeTries && error == EEXIST; ++i) {
        // Deleted by the system when closed, also if the program ends in between.
        const HANDLE h = ::CreateFileW(WideFromUtf8(path_ + ProbeName()).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            error = LastErrno();
            continue;
        }
        ::CloseHandle(h);
        return 0;
    }
    return error;
}

bool HeldFolder::HoldsFolder(const std::string& name) const {
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path_ + name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Who may read the file is the folder's matter here: the per-user folder keeps other users out.
NewFile HeldFolder::WriteNewFile(const std::string& name, std::string_view text, bool /*ownerOnly*/) const {
    const std::wstring wide = WideFromUtf8(path_ + name);
    // CREATE_NEW fails on any name that exists, a link included, and never follows one.
    const HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastErrno() == EEXIST ? NewFile::Exists : NewFile::Failed;
    int error = 0;
    if (!WriteAll(h, text) || !::FlushFileBuffers(h)) error = LastErrno();
    if (!::CloseHandle(h) && error == 0) error = LastErrno();
    if (error == 0) return NewFile::Created;
    Remove(name);
    errno = error;
    return NewFile::Failed;
}

bool HeldFolder::RenameOver(const std::string& from, const std::string& to) const {
    if (::MoveFileExW(WideFromUtf8(path_ + from).c_str(), WideFromUtf8(path_ + to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    LastErrno();
    return false;
}

void HeldFolder::Remove(const std::string& name) const {
    const int error = errno;
    ::DeleteFileW(WideFromUtf8(path_ + name).c_str());
    errno = error;
}

}  // namespace lumenor
