#pragma once
// Where the program's files live. The settings file and the exchange log stay beside the program
// file while its user can write there, and otherwise move to the per-user folder "Lumenor"; the
// default template goes to the per-user folder whenever there is one.
#include <string>

namespace lumenor {

// '/' here, '\\' on Windows.
extern const char PathDelim;
// The environment variable naming the user's data folder: "XDG_DATA_HOME" here, "APPDATA" on Windows.
extern const char* const UserDataVariable;
// Where the per-user folder is, in the words of a help text ("$XDG_DATA_HOME/Lumenor, else ...").
extern const char* const UserProgramFolderRule;

struct ProgramFiles {
    std::string MainPath;      // folder of the program file, with a trailing delimiter
    std::string MainName;      // program file name without ".exe" or its last extension
    std::string IniName;
    std::string LogName;
    std::string TemplateName;
};

std::string MainPathOf(const std::string& programPath);
std::string MainNameOf(const std::string& programPath);
// IniName and LogName beside the program when its folder can be written (the log also only when
// an existing log there can be written), else in the per-user folder "Lumenor"; TemplateName in
// the per-user folder. Without a per-user folder every file stays beside the program.
ProgramFiles DeriveProgramFiles(const std::string& programPath);
// The per-user folder "Lumenor", created when missing, with a trailing delimiter; empty when the
// user's data folder cannot be found or written.
std::string UserProgramFolder();
// Where that folder is for this user, neither created nor checked; empty as above.
std::string UserProgramFolderPath();
// "The per-user folder: PATH (RULE)" and a line end, for the programs' --help.
std::string UserProgramFolderHelp();
// The running program's own path.
std::string ProgramPath();

std::string IncludeTrailingDelimiter(std::string folder);
// The user's data folder (XDG_DATA_HOME, else ~/.local/share; on Windows "APPDATA") plus
// subFolder, created and checked for writing. Kind 0 is the only kind.
bool GetUserDataFolder(int kind, const std::string& subFolder, std::string& path);
// Creates and deletes a scratch file "tempN.tmp" (the first N free) in the folder.
bool IsFolderWritable(const std::string& folder);
// True when the file is missing or can be opened for writing; nothing is created or changed.
bool CanWriteExisting(const std::string& fileName);
// Size in MiB; 0 when the file does not exist.
double GetFileSizeMB(const std::string& fileName);

}  // namespace lumenor
