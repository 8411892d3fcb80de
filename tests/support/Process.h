#pragma once
// Runs the project's programs as separate processes for end-to-end tests.
#include <sys/types.h>

#include <string>
#include <vector>

namespace lumenor::test {

struct ProcessResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Full path of one of the built programs (lumenor-cli, lumenor-sim).
std::string BuiltProgram(const std::string& name);
// Full path of a state file of the simulated meter kept with the sources (src/sim/states).
std::string SimStateFile(const std::string& name);

// What a program gets besides its arguments: its standard input (empty: /dev/null) and changes to
// the test's environment, "NAME=VALUE" to set a variable, "NAME" to remove it.
struct ProcessInput {
    std::string Stdin;
    std::vector<std::string> Env;
};

// Runs a program to its end, capturing both output streams.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProcessInput& input = {});

// lumenor-sim in the background; the device path is its first output line.
class SimProcess {
public:
    explicit SimProcess(const std::vector<std::string>& args = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& Device() const { return device_; }
    // Asks the simulator to end (saving its state when told to) and waits for it.
    int Stop();

private:
    pid_t pid_ = -1;
    std::string device_;
};

}  // namespace lumenor::test
