#include "base/Paths.h"

#include <filesystem>
#include <fstream>

#include "base/FilePath.h"
#include "base/PathsPlatform.h"

namespace lumenor {
namespace fs = std::filesystem;

std::string IncludeTrailingDelimiter(std::string folder) {
    if (folder.empty() || folder.back() != PathDelim) folder += PathDelim;
    return folder;
}

std::string MainPathOf(const std::string& programPath) {
    const auto slash = programPath.find_last_of(PathDelim);
    return slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
}

std::string MainNameOf(const std::string& programPath) {
    const auto slash = programPath.find_last_of(PathDelim);
    std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    // ".exe" is searched case-sensitively; without it the last extension goes.
    if (const auto exe = name.find(".exe"); exe != std::string::npos) return name.substr(0, exe);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos) return name.substr(0, dot);
    return name;
}

std::string UserProgramFolder() {
    std::string userFolder;
    if (!GetUserDataFolder(0, "", userFolder)) return {};
    const std::string own = userFolder + "Lumenor" + PathDelim;
    std::error_code ec;
    fs::create_directories(FilePath(own), ec);
    return fs::is_directory(FilePath(own), ec) ? own : std::string();
}

std::string UserProgramFolderPath() {
    const std::string root = UserDataRoot();
    return root.empty() ? std::string() : IncludeTrailingDelimiter(root) + "Lumenor";
}

std::string UserProgramFolderHelp() {
    std::string folder = UserProgramFolderPath();
    if (folder.empty()) folder = "none, " + std::string(UserDataVariable) + " and HOME unset";
    return "The per-user folder: " + folder + " (" + UserProgramFolderRule + ")\n";
}

ProgramFiles DeriveProgramFiles(const std::string& programPath) {
    ProgramFiles f;
    f.MainPath = MainPathOf(programPath);
    f.MainName = MainNameOf(programPath);
    const std::string beside = f.MainPath + f.MainName;
    const std::string own = UserProgramFolder();
    const std::string user = own.empty() ? beside : own + f.MainName;
    // Installed where its user cannot write (/usr/bin), the program would fail at its first log
    // line; the settings file is replaced whole, so only the folder matters for it.
    const std::string folder = f.MainPath.empty() ? "." : f.MainPath;
    const bool folderWritable = !IsSharedProgramFolder(folder) && IsFolderWritable(folder);
    f.IniName = (folderWritable ? beside : user) + ".ini";
    f.LogName = (folderWritable && CanWriteExisting(beside + ".log") ? beside : user) + ".log";
    f.TemplateName = user + ".dat";
    return f;
}

bool GetUserDataFolder(int kind, const std::string& subFolder, std::string& path) {
    if (kind != 0) return false;
    const std::string root = UserDataRoot();
    if (root.empty()) return false;
    const std::string folder = IncludeTrailingDelimiter(IncludeTrailingDelimiter(root) + subFolder);
    std::error_code ec;
    fs::create_directories(FilePath(folder), ec);
    if (!IsFolderWritable(folder)) return false;
    path = folder;
    return true;
}

bool IsFolderWritable(const std::string& folder) {
    const std::string base = IncludeTrailingDelimiter(folder);
    // Created exclusively: two programs checking the same folder at once each get a name of their
    // own, and a file that was there already is never truncated or deleted.
    for (int n = 1; n <= 10001; ++n) {
        const std::string name = base + "temp" + std::to_string(n) + ".tmp";
        const NewFile made = CreateScratchFile(name);
        if (made == NewFile::Exists) continue;
        std::error_code ec;
        return made == NewFile::Created && fs::remove(FilePath(name), ec);
    }
    return false;
}

bool CanWriteExisting(const std::string& fileName) {
    std::error_code ec;
    if (!fs::exists(FilePath(fileName), ec)) return !ec;
    const std::fstream f(FilePath(fileName), std::ios::in | std::ios::out | std::ios::binary);
    return f.is_open();
}

double GetFileSizeMB(const std::string& fileName) {
    std::error_code ec;
    const auto size = fs::file_size(FilePath(fileName), ec);
    return ec ? 0.0 : static_cast<double>(size) / 1024.0 / 1024.0;
}

}  // namespace lumenor
