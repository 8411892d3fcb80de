#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "Terminal.h"

namespace lumenor::cli {

struct EchoOff::Saved {
    termios settings;
};

EchoOff::EchoOff() {
    termios current{};
    if (::tcgetattr(STDIN_FILENO, &current) != 0) return;  // not a terminal: nothing to hide
    saved_ = std::make_unique<Saved>(Saved{current});
    current.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &current);
}

EchoOff::~EchoOff() {
    if (saved_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_->settings);
}

bool WaitForInputLine(std::atomic<bool>& interrupted) {
    // A terminal in line mode reports input only once a line is complete. The short slices let
    // Ctrl+C (whose handler only sets a flag) end the wait.
    pollfd p{STDIN_FILENO, POLLIN, 0};
    while (true) {
        const int n = ::poll(&p, 1, 50);
        if (interrupted.exchange(false)) return false;
        if (n > 0 || (n < 0 && errno != EINTR)) return true;
    }
}

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

void PrepareConsole() {}

bool StdinIsTerminal() { return ::isatty(STDIN_FILENO) != 0; }

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

}  // namespace lumenor::cli
