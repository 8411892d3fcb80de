#include <sys/stat.h>
#include <unistd.h>

#include "base/BoundedFile.h"

namespace lumenor {

bool InputFile::PrivateToOwner() const {
    struct stat st {};
    if (handle_ < 0 || ::fstat(static_cast<int>(handle_), &st) != 0) return false;
    return st.st_uid == ::geteuid() && (st.st_mode & (S_IRGRP | S_IROTH)) == 0;
}

}  // namespace lumenor
