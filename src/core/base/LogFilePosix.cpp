#include <sys/file.h>

#include "base/LogFile.h"

namespace lumenor {

std::FILE* OpenLogForAppend(const std::string& fileName) {
    std::FILE* file = std::fopen(fileName.c_str(), "ab");
    if (file) ::flock(fileno(file), LOCK_EX);  // released when the file is closed
    return file;
}

}  // namespace lumenor
