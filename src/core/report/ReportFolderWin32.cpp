#include <windows.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "base/WideText.h"
#include "report/ReportFolder.h"

namespace lumenor {
namespace {

constexpr int NameTries = 16;

int ErrnoFor(DWORD code) {
    switch (code) {
        case ERROR_FILE_EXISTS: case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_DRIVE: return ENOENT;
        case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: return EACCES;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        default: return EIO;
    }
}

// The process, the moment and a counter: a name no other writer in the folder picks at the same time;
// CREATE_NEW makes sure of it.
std::string ProbeName(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    return folder + "\\.lumenor-probe-" + std::to_string(::GetCurrentProcessId()) + "-" +
           std::to_string(::GetTickCount64()) + "-" + std::to_string(counter++) + ".tmp";
}

}  // namespace

int ProbeFolder(const std::string& folder) {
    int error = EEXIST;
    for (int i = 0; i < NameTries && error == EEXIST; ++i) {
        // Deleted by the system when closed, also if the program ends in between.
        const HANDLE h = ::CreateFileW(WideFromUtf8(ProbeName(folder)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            error = ErrnoFor(::GetLastError());
            continue;
        }
        ::CloseHandle(h);
        return 0;
    }
    return error;
}

}  // namespace lumenor
