#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "base/LogFile.h"
#include "base/WideText.h"

namespace lumenor {
namespace {

// Another program writing its line holds the file for milliseconds; wait that long, not forever.
constexpr int BusyTries = 200;
constexpr auto BusyPause = std::chrono::milliseconds(10);

int ErrnoFor(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: return ENOENT;
        case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION: return EACCES;
        default: return EIO;
    }
}

}  // namespace

std::FILE* OpenLogForAppend(const std::string& fileName) {
    const std::wstring name = WideFromUtf8(fileName);
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int tries = 0; tries < BusyTries; ++tries) {
        // Sharing read (and delete, for the size limit) only: other writers are refused meanwhile.
        h = ::CreateFileW(name.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
        if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_SHARING_VIOLATION) break;
        std::this_thread::sleep_for(BusyPause);
    }
    if (h == INVALID_HANDLE_VALUE) {
        errno = ErrnoFor(::GetLastError());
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

}  // namespace lumenor
