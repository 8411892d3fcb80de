#include <sys/prctl.h>

#include "FineTimers.h"

namespace lumenor::sim {

// Linux lets a sleep end up to 50 us late by default; a byte at 9600 bit/s takes about 1 ms.
void AskForFineTimers() { ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); }

}  // namespace lumenor::sim
