// Switched off in a child of its own, since the test program itself should stay debuggable.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/CoreDumps.h"

namespace lumenor {
namespace {

TEST(CoreDumps, NoCoreFileAndNotDumpableOnceSwitchedOff) {
    ASSERT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1) << "a process starts dumpable";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SwitchOffCoreDumps();
        rlimit core{};
        // The hard limit too: nothing the program starts can raise the soft one again.
        const bool noCore = ::getrlimit(RLIMIT_CORE, &core) == 0 && core.rlim_cur == 0 && core.rlim_max == 0;
        const bool notDumpable = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
        ::_exit((noCore ? 0 : 1) | (notDumpable ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the core limit, soft and hard, is 0";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the process is not dumpable";
}

}  // namespace
}  // namespace lumenor
