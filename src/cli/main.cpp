// lumenor-cli: runs the meter operations of the Lumenor window from the command line.
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "Cli.h"
#include "ConsoleUi.h"
#include "base/Paths.h"

namespace {
void OnInterrupt(int) { lumenor::cli::ConsoleUi::InterruptRequested = true; }
}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, OnInterrupt);
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string self = lumenor::ProgramPath();
    if (self.empty()) self = argv[0];
    const lumenor::cli::Console console{std::cin, std::cout, std::cerr, ::isatty(STDERR_FILENO) != 0,
                                        ::isatty(STDIN_FILENO) != 0};
    return lumenor::cli::RunCli(args, self, console);
}
