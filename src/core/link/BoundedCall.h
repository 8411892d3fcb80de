#pragma once
// A blocking call with no time-out of its own (a driver's drain) made bounded: it runs on a worker
// thread while the caller waits in short slices.
#include <chrono>
#include <functional>

namespace lumenor {

// A wait that does not complete at once (a write to a wedged adapter, a drain, a connection) runs in
// slices of this length and calls a KeepWaiting between them: it handles the person's input and
// returns false to give up.
constexpr int PortWaitSliceMs = 20;
using KeepWaiting = std::function<bool()>;

// Runs call on a worker and waits for it up to timeoutMs, calling keepWaiting between slices. True
// when it returned in time. Otherwise release runs (it should make the call return: discard the
// output it waits for), and a worker still blocked after that is left to end on its own.
bool RunBounded(const std::function<void()>& call, int timeoutMs, const KeepWaiting& keepWaiting,
                const std::function<void()>& release);

// Milliseconds from now until deadline, 0 once it has passed.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline);

}  // namespace lumenor
