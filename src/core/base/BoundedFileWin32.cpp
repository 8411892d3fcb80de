#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "base/BoundedFile.h"
#include "base/WideText.h"

namespace lumenor {
namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// What keeps the open file from being read, or nothing when it can be.
std::optional<FileReadFailure> Refusal(HANDLE h, std::uintmax_t maxSize, std::uintmax_t& size) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) return FileReadFailure::Unreadable;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return FileReadFailure::Link;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FileReadFailure::Folder;
    if (::GetFileType(h) != FILE_TYPE_DISK) return FileReadFailure::NotRegular;
    size = static_cast<std::uintmax_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    if (size > maxSize) return FileReadFailure::TooLarge;
    return std::nullopt;
}

}  // namespace

bool InputFile::Open(const std::string& fileName, std::uintmax_t maxSize, FileReadFailure& failure) {
    Close();
    // The reparse point itself is opened, never what it points to; a folder opens (backup
    // semantics) so that it can be told from a file.
    const HANDLE h = ::CreateFileW(WideFromUtf8(fileName).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = ::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
        failure = FileReadFailure::Unreadable;
        return false;
    }
    std::uintmax_t size = 0;
    if (const std::optional<FileReadFailure> refused = Refusal(h, maxSize, size)) {
        ::CloseHandle(h);
        errno = EIO;
        failure = *refused;
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    size_ = size;
    return true;
}

std::optional<std::size_t> InputFile::Read(std::span<char> piece) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1u << 30));
    if (!::ReadFile(AsHandle(handle_), piece.data(), want, &got, nullptr)) return std::nullopt;
    return static_cast<std::size_t>(got);
}

void InputFile::Close() {
    if (handle_ != -1) ::CloseHandle(AsHandle(handle_));
    handle_ = -1;
    size_ = 0;
}

}  // namespace lumenor
