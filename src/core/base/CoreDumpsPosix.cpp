#include "base/CoreDumps.h"

#include <sys/resource.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace lumenor {

void SwitchOffCoreDumps() {
    // Lowering a limit needs no privilege and cannot fail; the hard limit too, so nothing started
    // from here can raise it again.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
#ifdef __linux__
    // A core pattern that pipes to a crash collector ignores the limit; a process that is not
    // dumpable is passed over there as well.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

}  // namespace lumenor
