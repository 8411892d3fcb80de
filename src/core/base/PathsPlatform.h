#pragma once
// The operating system's side of the program's paths (PathsPosix.cpp, PathsWin32.cpp).
#include <string>

namespace lumenor {

// The folder per-user data goes to, or empty when the environment names none.
std::string UserDataRoot();

enum class ScratchFile { Created, Exists, Failed };
// Creates the file only if it does not exist yet, for reading and writing and unshared, and closes
// it again. A file that was there already is never truncated.
ScratchFile CreateScratchFile(const std::string& name);

// Asks the system to put the file's content on the disk now; false when it cannot. A file that
// replaces another is flushed first, so that a power cut leaves the old file or the new one, never
// an empty one.
bool FlushFileToDisk(const std::string& name);

}  // namespace lumenor
