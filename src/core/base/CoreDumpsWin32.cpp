#include "base/CoreDumps.h"

namespace lumenor {

// Windows writes a dump of a crashed program only where an administrator has set Windows Error
// Reporting up to keep local dumps; a program has no call of its own that opts out without
// changing that machine-wide setting, so nothing is done here.
void SwitchOffCoreDumps() {}

}  // namespace lumenor
