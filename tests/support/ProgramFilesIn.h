#pragma once
// The program's files, all in a test's own folder, so a test never reads or writes the user's.
#include "base/Paths.h"
#include "support/TempDir.h"

namespace lumenor::test {

ProgramFiles ProgramFilesIn(const TempDir& dir);

}  // namespace lumenor::test
