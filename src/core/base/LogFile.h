#pragma once
// Opening the exchange log for one line (LogFilePosix.cpp, LogFileWin32.cpp).
#include <cstdio>
#include <string>

namespace lumenor {

// Opens the log for appending, created when missing, with other writers locked out until it is
// closed; readers are never kept out. Null with errno set when it cannot be opened.
std::FILE* OpenLogForAppend(const std::string& fileName);

}  // namespace lumenor
