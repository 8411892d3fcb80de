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

// The line of /proc/PID/limits that starts with name ("Max core file size"), its blanks squeezed
// to one: "Max core file size 0 0 bytes"; empty when there is none.
std::string ProcessLimit(pid_t pid, const std::string& name);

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

// `sleep` holding a descriptor as its standard input, as another program holds the port it uses;
// killed when the object ends.
class HoldingProcess {
public:
    explicit HoldingProcess(int fd);
    ~HoldingProcess();
    HoldingProcess(const HoldingProcess&) = delete;
    HoldingProcess& operator=(const HoldingProcess&) = delete;

    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// A program running beside the test, both output streams captured as they come.
class BackgroundProcess {
public:
    BackgroundProcess(const std::string& program, const std::vector<std::string>& args);
    ~BackgroundProcess();  // a program still running is killed
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    // Reads output until text has appeared on standard output (or error); false when the program
    // ended first or ten seconds passed, so a broken program cannot hang the test.
    bool WaitForOut(const std::string& text) { return WaitFor(result_.Out, text); }
    bool WaitForErr(const std::string& text) { return WaitFor(result_.Err, text); }
    void Signal(int signal);
    // Reads the rest of the output and the exit status.
    const ProcessResult& Wait();
    const ProcessResult& Output() const { return result_; }
    pid_t Pid() const { return pid_; }

private:
    bool WaitFor(const std::string& stream, const std::string& text);
    bool ReadSome(int timeoutMs);  // false once both streams have ended

    pid_t pid_ = -1;
    int fds_[2] = {-1, -1};
    ProcessResult result_;
};

}  // namespace lumenor::test
