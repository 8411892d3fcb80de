#pragma once
// A program on a pseudo-terminal of its own, the way a person at a terminal runs it.
#include <sys/types.h>

#include <string>
#include <vector>

namespace lumenor::test {

class TerminalProcess {
public:
    TerminalProcess(const std::string& program, const std::vector<std::string>& args);
    ~TerminalProcess();
    TerminalProcess(const TerminalProcess&) = delete;
    TerminalProcess& operator=(const TerminalProcess&) = delete;

    // Reads what the terminal shows until text has appeared after the previous text waited for;
    // false when the program ended first (or showed nothing new for a long while, so a broken
    // program cannot hang the test).
    bool WaitFor(const std::string& text);
    // Keys typed at the terminal ("\x03" is Ctrl+C).
    void Type(const std::string& keys);
    // True while the terminal echoes typed keys.
    bool Echoes() const;
    // Reads the rest of the output and returns the exit status.
    int Wait();
    // Everything the terminal has shown so far.
    const std::string& Screen() const { return screen_; }
    pid_t Pid() const { return pid_; }

private:
    bool ReadSome();

    pid_t pid_ = -1;
    int master_ = -1;
    std::string screen_;
    std::size_t seen_ = 0;  // end of the text last waited for
};

}  // namespace lumenor::test
