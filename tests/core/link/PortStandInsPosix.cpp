/*
 * Replaces four C library calls: each runs its hook, if one is set, and then makes the real
 * request. Drains and flushes also share a flag under one mutex, so a stuck drain sleeps until
 * another thread discards the output.
 */
#include "PortStandIns.h"

#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <cstdarg>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace lumenor::test {

std::function<void(std::size_t bytes)> BeforeTerminalWrite;
std::function<void()> BeforeDrain;
std::function<void(int queue)> BeforeFlush;
std::function<void(unsigned long request, int lines)> BeforeModemLines;

namespace {

std::mutex stuckLock;
std::condition_variable outputDiscarded;
bool drainsStick = false;
bool discarded = false;

void WaitUntilDiscarded() {
    std::unique_lock<std::mutex> lock(stuckLock);
    if (!drainsStick) return;
    // Cleared on entry, so that a flush made before this drain does not release it.
    discarded = false;
    outputDiscarded.wait_for(lock, std::chrono::seconds(10), [] { return discarded; });
}

void NoteDiscarded() {
    const std::lock_guard<std::mutex> guard(stuckLock);
    discarded = true;
    outputDiscarded.notify_all();
}

}  // namespace

// Turning this off does not wake a drain already waiting; only a discard or the time limit does.
void MakeDrainsStick(bool stick) {
    const std::lock_guard<std::mutex> guard(stuckLock);
    drainsStick = stick;
}

}  // namespace lumenor::test

using namespace lumenor::test;

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    if (BeforeTerminalWrite && ::isatty(fd)) BeforeTerminalWrite(count);
    // The raw system call keeps this function from calling itself.
    return static_cast<ssize_t>(::syscall(SYS_write, fd, bytes, count));
}

extern "C" int tcdrain(int fd) {
    if (BeforeDrain) BeforeDrain();
    WaitUntilDiscarded();
    // With a nonzero argument TCSBRK waits for the output and sends no break.
    return ::ioctl(fd, TCSBRK, 1);
}

extern "C" int tcflush(int fd, int queue) {
    if (BeforeFlush) BeforeFlush(queue);
    // TCOFLUSH and TCIOFLUSH both drop output, so either one frees a stuck drain.
    if (queue != TCIFLUSH) NoteDiscarded();
    return ::ioctl(fd, TCFLSH, queue);
}

// Every request's one argument is taken as a pointer-sized word and handed on unchanged, as the C
// library's own ioctl does.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list args;
    va_start(args, request);
    void* const arg = va_arg(args, void*);
    va_end(args);
    // The argument is read as a pointer to int only for these three requests; others may pass a
    // plain number, as TCSBRK does above.
    if (BeforeModemLines && (request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET))
        BeforeModemLines(request, *static_cast<const int*>(arg));
    return static_cast<int>(::syscall(SYS_ioctl, fd, request, arg));
}
