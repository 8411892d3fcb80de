#pragma once
// The terminal or console: passwords typed by a person, and what the program writes to it
// (TerminalPosix.cpp, TerminalWin32.cpp).
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace lumenor::cli {

// Keys typed while it lives are not echoed; the terminal's settings come back afterwards.
class EchoOff {
public:
    EchoOff();
    ~EchoOff();
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// Waits until standard input holds a whole line (or has ended). False when interrupted was set
// meanwhile (Ctrl+C), so a prompt never holds the program.
bool WaitForInputLine(std::atomic<bool>& interrupted);

// The program's arguments (without its own name) as UTF-8 text. Windows hands a program its
// arguments in the ANSI code page, where a Cyrillic file name would not survive; they are taken
// from its UTF-16 command line there.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Sets the console up for the program's UTF-8 text (a terminal here needs nothing).
void PrepareConsole();
bool StdinIsTerminal();
bool StderrIsTerminal();

}  // namespace lumenor::cli
