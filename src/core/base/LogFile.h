#pragma once
// Opening the exchange log for one line (LogFilePosix.cpp, LogFileWin32.cpp). The log shows every
// byte on the line, so it is written only into a regular file of this user's that nobody else can
// write, reached without following a link: a link planted at its name would send the exchange to
// a file of the link's choosing. The null device is taken as it is: a run that wants no log names it.
#include <cstdint>
#include <cstdio>
#include <string>

namespace lumenor {

// Why the name holds no log this program writes into.
enum class LogRefusal : std::uint8_t {
    None,
    Link,        // a symbolic link (on Windows a reparse point)
    NotRegular,  // a folder, a device, a pipe
    NotOwned,    // another user's file
    Shared,      // a file that the group or others may write
};

// Opens the log for appending, created owner-only when missing; a log larger than maxSize bytes is
// emptied first. Whole lines are appended without a lock, so another program holding one never
// holds this one up. Null with refusal set when the name holds no log of ours, or with errno set
// when it cannot be opened.
std::FILE* OpenLogForAppend(const std::string& fileName, std::uintmax_t maxSize, LogRefusal& refusal);

// What the name holds now, left as it is: None also when there is nothing there yet (the first
// line creates it) or it cannot be looked at (the first line says why).
LogRefusal CheckLogFile(const std::string& fileName);

}  // namespace lumenor
