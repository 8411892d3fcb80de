#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "base/Paths.h"
#include "base/PathsPlatform.h"
#include "base/WideText.h"

namespace lumenor {

const char PathDelim = '\\';
const char* const UserDataVariable = "APPDATA";

std::string ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return Utf8FromWide(path);
        }
        path.resize(path.size() * 2);  // cut short: try a larger buffer
    }
}

std::string UserDataRoot() {
    const wchar_t* appData = ::_wgetenv(WideFromUtf8(UserDataVariable).c_str());
    return appData && appData[0] ? Utf8FromWide(appData) : std::string();
}

// Installed programs on Windows keep their files beside them, as they always have.
bool IsSharedProgramFolder(const std::string& /*folder*/) { return false; }

NewFile CreateScratchFile(const std::string& name) {
    const HANDLE h = ::CreateFileW(WideFromUtf8(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_EXISTS ? NewFile::Exists : NewFile::Failed;
    return ::CloseHandle(h) ? NewFile::Created : NewFile::Failed;
}

namespace {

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

}  // namespace

// Who may read the file is the folder's matter here: the per-user folder keeps other users out.
NewFile WriteNewFile(const std::string& name, std::string_view text, bool /*ownerOnly*/) {
    const std::wstring wide = WideFromUtf8(name);
    // CREATE_NEW fails on any name that exists, a link included, and never follows one.
    const HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFile::Exists : NewFile::Failed;
    }
    bool written = WriteAll(h, text) && ::FlushFileBuffers(h) != 0;
    written = ::CloseHandle(h) != 0 && written;
    if (written) return NewFile::Created;
    ::DeleteFileW(wide.c_str());
    return NewFile::Failed;
}

bool RenameOver(const std::string& from, const std::string& to) {
    return ::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace lumenor
