#include "FineTimers.h"

namespace lumenor::sim {

// Windows has no per-thread timer slack; its sleeps already end on the scheduler's next tick.
void AskForFineTimers() {}

}  // namespace lumenor::sim
