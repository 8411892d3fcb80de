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

// Creates the file only if nothing of that name exists (a link there counts, and is never
// followed), readable by its owner only when ownerOnly is set and otherwise as the system's
// default for new files, from the moment it exists; writes text and puts it on the disk, so that a
// power cut after a rename over another file leaves the old file or the new one, never an empty
// one. A file it created but could not write whole is removed again (Failed).
NewFile WriteNewFile(const std::string& name, std::string_view text, bool ownerOnly);

// Renames from over to in one step (an existing file of that name is replaced, a link there is
// replaced, not followed) and puts the change on the disk; false when it could not be renamed.
bool RenameOver(const std::string& from, const std::string& to);

}  // namespace lumenor
