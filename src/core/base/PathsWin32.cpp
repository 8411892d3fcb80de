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
const char* const UserProgramFolderRule = "%APPDATA%\\Lumenor";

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

}  // namespace lumenor
