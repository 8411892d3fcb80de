/*
 * Runs a blocking call on its own thread and waits for it in slices, asking keepWaiting between
 * them. Past the deadline, or when told to give up, it calls release and allows one more slice
 * before leaving the worker behind.
 */
#include "link/BoundedCall.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace lumenor {
namespace {

// Shared with the worker, which may outlive the wait.
struct Job {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
};

}  // namespace

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    // Rounded up, so a remaining 0.3 ms waits 1 ms instead of spinning on zero.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

bool RunBounded(const std::function<void()>& call, int timeoutMs, const KeepWaiting& keepWaiting,
                const std::function<void()>& release) {
    const auto job = std::make_shared<Job>();
    // Job and call are captured by value, since a detached worker uses them after this function
    // returns.
    std::thread worker([job, call] {
        call();
        const std::lock_guard<std::mutex> guard(job->Lock);
        job->Finished = true;
        job->Done.notify_all();
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const auto finished = [&job] { return job->Finished; };
    std::unique_lock<std::mutex> lock(job->Lock);
    for (int left = MillisecondsLeft(deadline); !finished(); left = MillisecondsLeft(deadline)) {
        if (job->Done.wait_for(lock, std::chrono::milliseconds(std::min(left, PortWaitSliceMs)), finished)) break;
        // Unlocked while keepWaiting runs, so the worker can report its end meanwhile.
        lock.unlock();
        const bool goOn = MillisecondsLeft(deadline) > 0 && keepWaiting();
        lock.lock();
        if (!goOn) break;
    }
    // Settled before release: a call that returns only because of it still counts as late.
    const bool inTime = finished();
    if (!inTime) {
        lock.unlock();
        release();
        lock.lock();
        // Released, the call normally returns at once; one that does not is not waited for.
        job->Done.wait_for(lock, std::chrono::milliseconds(PortWaitSliceMs), finished);
    }
    const bool ended = finished();
    lock.unlock();
    if (ended) {
        worker.join();
    } else {
        // Destroying a thread neither joined nor detached would terminate the program.
        worker.detach();
    }
    return inTime;
}

}  // namespace lumenor
