#pragma once
// Where the program's files live: the settings file and the exchange log beside the program file,
// the default template in the user's data folder when there is one.
#include <string>

namespace lumenor {

inline constexpr char PathDelim = '/';

struct ProgramFiles {
    std::string MainPath;      // folder of the program file, with a trailing delimiter
    std::string MainName;      // program file name without ".exe" or its last extension
    std::string IniName;
    std::string LogName;
    std::string TemplateName;
};

std::string MainPathOf(const std::string& programPath);
std::string MainNameOf(const std::string& programPath);
// IniName, LogName and TemplateName beside the program; TemplateName then moves to the per-user
// folder "Lumenor" when that folder can be created and written.
ProgramFiles DeriveProgramFiles(const std::string& programPath);
// The running program's own path.
std::string ProgramPath();

std::string IncludeTrailingDelimiter(std::string folder);
// The user's data folder (XDG_DATA_HOME, else ~/.local/share) plus subFolder, created and checked
// for writing. Kind 0 is the only kind.
bool GetUserDataFolder(int kind, const std::string& subFolder, std::string& path);
// Creates and deletes a scratch file "tempN.tmp" in the folder.
bool IsFolderWritable(const std::string& folder);
// Size in MiB; 0 when the file does not exist.
double GetFileSizeMB(const std::string& fileName);

}  // namespace lumenor
