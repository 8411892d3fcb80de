#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "base/LogFile.h"
#include "base/WideText.h"

namespace lumenor {
namespace {

int ErrnoFor(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: return ENOENT;
        case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION: return EACCES;
        default: return EIO;
    }
}

// The null device is no log at all: a run that wants none names it, and it keeps every byte to itself.
bool IsNullDevice(HANDLE h, const std::string& fileName) {
    std::string name;
    for (const char c : fileName) name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return ::GetFileType(h) == FILE_TYPE_CHAR && (name == "NUL" || name == "\\\\.\\NUL");
}

// A link or junction is opened as itself (never followed) and then refused. Who else may write the
// file is the folder's access list's business on Windows; the per-user folder keeps others out.
LogRefusal Refusal(HANDLE h, const std::string& fileName) {
    if (IsNullDevice(h, fileName)) return LogRefusal::None;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) return LogRefusal::None;  // the write says why
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return LogRefusal::Link;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || ::GetFileType(h) != FILE_TYPE_DISK)
        return LogRefusal::NotRegular;
    return LogRefusal::None;
}

HANDLE Open(const std::string& fileName, DWORD access, DWORD disposition, DWORD flags = 0) {
    // Other writers may append their lines meanwhile: nobody waits for anybody.
    return ::CreateFileW(WideFromUtf8(fileName).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | flags, nullptr);
}

// Empties a log larger than maxSize; false when that failed. The appending handle may only append,
// which keeps the lines of several writers whole, so the log is emptied through a handle of its own.
bool StartAnewIfOversized(HANDLE h, const std::string& fileName, std::uintmax_t maxSize) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(h, &size)) return false;
    if (static_cast<std::uintmax_t>(size.QuadPart) <= maxSize) return true;
    const HANDLE writer = Open(fileName, GENERIC_WRITE, OPEN_EXISTING);
    if (writer == INVALID_HANDLE_VALUE) return false;
    const bool emptied = Refusal(writer, fileName) == LogRefusal::None && ::SetEndOfFile(writer);  // at its start
    ::CloseHandle(writer);
    return emptied;
}

}  // namespace

std::FILE* OpenLogForAppend(const std::string& fileName, std::uintmax_t maxSize, LogRefusal& refusal) {
    refusal = LogRefusal::None;
    const HANDLE h = Open(fileName, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, OPEN_ALWAYS);
    if (h == INVALID_HANDLE_VALUE) {
        errno = ErrnoFor(::GetLastError());
        return nullptr;
    }
    refusal = Refusal(h, fileName);
    if (refusal != LogRefusal::None || (!IsNullDevice(h, fileName) && !StartAnewIfOversized(h, fileName, maxSize))) {
        errno = EIO;
        ::CloseHandle(h);
        return nullptr;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(h), _O_APPEND | _O_BINARY | _O_WRONLY);
    if (fd < 0) {
        ::CloseHandle(h);
        errno = EIO;
        return nullptr;
    }
    std::FILE* file = ::_fdopen(fd, "ab");
    if (!file) ::_close(fd);
    return file;
}

LogRefusal CheckLogFile(const std::string& fileName) {
    // Backup semantics: a folder opens too, so that it can be told from a file.
    const HANDLE h = Open(fileName, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (h == INVALID_HANDLE_VALUE) return LogRefusal::None;
    const LogRefusal refusal = Refusal(h, fileName);
    ::CloseHandle(h);
    return refusal;
}

}  // namespace lumenor
