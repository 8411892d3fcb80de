#pragma once
// A paced line writes bytes at their times: the thread asks the system to wake it on time.

namespace lumenor::sim {

// For the calling thread: sleeps end as close to their time as the system can make them.
void AskForFineTimers();

}  // namespace lumenor::sim
