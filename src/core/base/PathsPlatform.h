#pragma once
// The operating system's side of the program's paths and files (PathsPosix.cpp, PathsWin32.cpp).
#include <string>
#include <string_view>

namespace lumenor {

// The folder per-user data goes to, or empty when the environment names none.
std::string UserDataRoot();

// A folder the system's installed programs share (/usr/bin and the like): a program there keeps its
// files in the per-user folder even when it could write beside itself, run by the administrator.
bool IsSharedProgramFolder(const std::string& folder);

enum class NewFile { Created, Exists, Failed };
// Creates the file only if it does not exist yet, for reading and writing and unshared, and closes
// it again. A file that was there already is never truncated.
NewFile CreateScratchFile(const std::string& name);

}  // namespace lumenor
