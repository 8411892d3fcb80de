// lumenor-cli: runs the meter operations of the Lumenor window from the command line.
#include <csignal>
#include <iostream>

#include "Cli.h"
#include "ConsoleUi.h"
#include "Terminal.h"
#include "base/CoreDumps.h"
#include "base/Paths.h"

namespace {
void OnInterrupt(int) { lumenor::cli::ConsoleUi::InterruptRequested = true; }
}  // namespace

int main(int argc, char** argv) {
    lumenor::SwitchOffCoreDumps();  // before any password is read
    std::signal(SIGINT, OnInterrupt);
    lumenor::cli::PrepareConsole();
    const std::vector<std::string> args = lumenor::cli::ProgramArguments(argc, argv);
    std::string self = lumenor::ProgramPath();
    if (self.empty()) self = argv[0];
    const lumenor::cli::Console console{std::cin, std::cout, std::cerr, lumenor::cli::StderrIsTerminal(),
                                        lumenor::cli::StdinIsTerminal()};
    return lumenor::cli::RunCli(args, self, console);
}
