#pragma once
// lumenor-cli: the window's operations without the window.
#include <iosfwd>
#include <string>
#include <vector>

namespace lumenor::cli {

enum ExitStatus { ExitOk = 0, ExitFailed = 1, ExitRefused = 2 };

// Runs one command line (without the program name). programPath locates the settings file of the
// window program beside it.
int RunCli(const std::vector<std::string>& args, const std::string& programPath, std::ostream& out,
           std::ostream& err, bool interactive = false);

}  // namespace lumenor::cli
