/*
 * Runs a program under forkpty and talks to it through the master side. ReadSome is the only
 * reader and adds to screen_; WaitFor searches that text from seen_ onwards, and Wait drains what
 * is left before reaping the child.
 */
#include "support/TerminalProcess.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace lumenor::test {
namespace {
// The longest accepted silence in milliseconds; it starts again with each piece of output.
constexpr int QuietLimitMs = 10000;
}  // namespace

TerminalProcess::TerminalProcess(const std::string& program, const std::vector<std::string>& args) {
    // Built before the fork, leaving the child nothing to do but execv, or _exit if that fails.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    if (pid_ == 0) {
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
}

TerminalProcess::~TerminalProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        Wait();
    }
    if (master_ >= 0) ::close(master_);
}

bool TerminalProcess::ReadSome() {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, QuietLimitMs) <= 0) return false;
    char buf[1024];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;  // EIO once the program has closed the terminal
    screen_.append(buf, static_cast<std::size_t>(n));
    return true;
}

bool TerminalProcess::WaitFor(const std::string& text) {
    std::size_t at;
    while ((at = screen_.find(text, seen_)) == std::string::npos)
        if (!ReadSome()) return false;
    // Moving past the match means that waiting twice for the same prompt needs it to appear twice.
    seen_ = at + text.size();
    return true;
}

void TerminalProcess::Type(const std::string& keys) {
    if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        throw std::runtime_error("typing at the terminal");
}

bool TerminalProcess::Echoes() const {
    // Both ends of the pseudo-terminal share these settings, so the program's own change to echo
    // shows up here.
    termios t{};
    return ::tcgetattr(master_, &t) == 0 && (t.c_lflag & ECHO) != 0;
}

int TerminalProcess::Wait() {
    while (ReadSome()) {}
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    // Keeps the destructor from signalling a pid that has already been reaped.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace lumenor::test
