#pragma once
// A crash while a password is in memory must leave no copy of it on disk: the programs that read
// passwords switch core dumps off as they start (CoreDumpsPosix.cpp, CoreDumpsWin32.cpp).

namespace lumenor {

// No core file for this process, and on Linux no dump of it by anyone short of root either (it
// also keeps other programs of the same user from reading its memory or its files in /proc).
void SwitchOffCoreDumps();

}  // namespace lumenor
