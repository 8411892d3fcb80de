#include "support/ProgramFilesIn.h"

namespace lumenor::test {

ProgramFiles ProgramFilesIn(const TempDir& dir) {
    ProgramFiles files;
    files.MainPath = dir.Path().string() + "/";
    files.MainName = "lumenor";
    files.IniName = dir.File("lumenor.ini");
    files.LogName = dir.File("lumenor.log");
    files.TemplateName = dir.File("lumenor.dat");
    return files;
}

}  // namespace lumenor::test
