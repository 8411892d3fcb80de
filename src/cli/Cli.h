#pragma once
// lumenor-cli: the window's operations without the window.
#include <iosfwd>
#include <string>
#include <vector>

namespace lumenor::cli {

enum ExitStatus { ExitOk = 0, ExitFailed = 1, ExitRefused = 2 };

// The program's standard streams and which of them a person is looking at.
struct Console {
    std::istream& In;  // passwords given as "-"
    std::ostream& Out;
    std::ostream& Err;
    bool ErrIsTerminal = false;  // the wait dialog's steps are shown as progress
    bool InIsTerminal = false;   // passwords are asked for, typed without echo
};

// Runs one command line (without the program name). programPath locates the settings file of the
// window program.
int RunCli(const std::vector<std::string>& args, const std::string& programPath, const Console& console);

}  // namespace lumenor::cli
