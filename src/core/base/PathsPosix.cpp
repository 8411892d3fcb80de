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
const char* const UserProgramFolderRule = "$XDG_DATA_HOME/Lumenor, else ~/.local/share/Lumenor";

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

}  // namespace lumenor
