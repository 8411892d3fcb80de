#pragma once
// lumenor-cli run as a process against a simulated meter, with its exchange log in a folder of the
// test's own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

namespace lumenor::test {

// The lines of a program's output, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class CliFixture : public ::testing::Test {
protected:
    ProcessResult Cli(const std::string& device, std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", device, "--log", dir.File("exchange.log"), "--timeout", "1000"});
        return RunProgram(BuiltProgram("lumenor-cli"), args);
    }
    std::string Log() const { return ReadFile(dir.File("exchange.log")); }
    TempDir dir;
};

}  // namespace lumenor::test
