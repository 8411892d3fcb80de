// Installed with the system's programs, the program keeps its files in the user's folder, even
// when the administrator, who could write beside it, runs it: removing the package leaves nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Paths.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

TEST(Paths, ProgramsInTheSystemsFoldersKeepTheirFilesWithTheUser) {
    TempDir dir;
    ScopedEnv data(UserDataVariable, dir.File("data"));
    const std::string user = dir.File("data") + "/Lumenor/lumenor";
    for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        SCOPED_TRACE(folder);
        const ProgramFiles f = DeriveProgramFiles(std::string(folder) + "lumenor");
        EXPECT_EQ(f.IniName, user + ".ini");
        EXPECT_EQ(f.LogName, user + ".log");
        EXPECT_FALSE(std::filesystem::exists(std::string(folder) + "temp1.tmp")) << "not even tried";
    }
    const ProgramFiles own = DeriveProgramFiles(dir.File("lumenor"));
    EXPECT_EQ(own.IniName, dir.File("lumenor") + ".ini") << "a folder of its own still takes its files";
}

}  // namespace
}  // namespace lumenor::test
