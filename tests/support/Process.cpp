#include "support/Process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string_view>
#include <stdexcept>

extern char** environ;

namespace lumenor::test {
namespace {

// The pointers borrow from program and args, so both must outlive the spawn call. The closing null
// marks the end of the list.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The test's environment with the changes applied; the strings live in changes and environ.
std::vector<char*> Environment(const std::vector<std::string>& changes) {
    // An entry without '=' is all name: find gives npos and substr returns the whole of it.
    auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        // Inherited entries are dropped whether the change sets or removes them. With changes
        // "A=1" and "B", the old A and B both go, and the loop below adds back only "A=1".
        const bool changed = std::any_of(changes.begin(), changes.end(),
                                         [&](const std::string& c) { return nameOf(c) == nameOf(*e); });
        if (!changed) env.push_back(*e);
    }
    for (const std::string& c : changes)
        if (c.find('=') != std::string::npos) env.push_back(const_cast<char*>(c.c_str()));
    env.push_back(nullptr);
    return env;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, int outFd, int errFd,
            int inFd = -1, const std::vector<std::string>& envChanges = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    // With a negative errFd the child keeps the test's own standard error.
    if (errFd >= 0) posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    if (inFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, inFd, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    pid_t pid = -1;
    auto argv = Argv(program, args);
    auto env = Environment(envChanges);
    // There is no PATH search, so program must be a path. The error comes back as the return
    // value, not through errno.
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + program);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    // A signal handled by the test can interrupt the wait; without the retry, status would be read
    // before the child had ended.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // Death by a signal is reported the way shells do it: SIGKILL, number 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

std::string BuiltProgram(const std::string& name) { return std::string(LUMENOR_BIN_DIR) + "/" + name; }

std::string SimStateFile(const std::string& name) { return std::string(LUMENOR_SIM_STATES_DIR) + "/" + name; }

std::string ProcessLimit(pid_t pid, const std::string& name) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);) {
        if (!line.starts_with(name)) continue;
        std::string squeezed;
        for (const char c : line)
            if (c != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += c;
        while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
        return squeezed;
    }
    return {};
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProcessInput& input) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    // Standard input from a file: the program may end without reading it, which a pipe would
    // answer with SIGPIPE here.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(input.Stdin.empty() ? nullptr : std::tmpfile(), std::fclose);
    if (in) {
        std::fwrite(input.Stdin.data(), 1, input.Stdin.size(), in.get());
        // The text must leave the stdio buffer before the spawn, as the child reads the file
        // through the descriptor.
        std::fflush(in.get());
        // The child's descriptor shares this file offset; without going back to the start it would
        // find only the end of the file.
        lseek(fileno(in.get()), 0, SEEK_SET);
    }
    const pid_t pid = Spawn(program, args, out[1], err[1], in ? fileno(in.get()) : -1, input.Env);
    // While the parent held a write end open, read would never report end of file and the loop
    // below would not finish.
    close(out[1]);
    close(err[1]);
    ProcessResult r;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.Out, &r.Err};
    int open = 2;
    // Both pipes are drained together: a program blocked on a full error pipe would never finish
    // the output stream if the two were read in turn.
    while (open > 0) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors, so a finished stream stays in the array without
                // waking the loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    r.ExitCode = Wait(pid);
    return r;
}

SimProcess::SimProcess(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = Spawn(BuiltProgram("lumenor-sim"), args, out[1], -1);
    close(out[1]);
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') device_ += c;
    close(out[0]);
    if (device_.empty()) {
        // The destructor does not run when a constructor throws, so the child has to be ended
        // here.
        Stop();
        throw std::runtime_error("lumenor-sim printed no device");
    }
}

SimProcess::~SimProcess() { Stop(); }

int SimProcess::Stop() {
    // Makes a repeated call harmless: after an explicit Stop, the destructor's call returns here.
    if (pid_ < 0) return -1;
    kill(pid_, SIGTERM);
    const int code = Wait(pid_);
    pid_ = -1;
    return code;
}

HoldingProcess::HoldingProcess(int fd) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    pid_ = Spawn("/bin/sleep", {"600"}, null, -1, fd);
    close(null);
}

HoldingProcess::~HoldingProcess() {
    kill(pid_, SIGKILL);
    Wait(pid_);
}

BackgroundProcess::BackgroundProcess(const std::string& program, const std::vector<std::string>& args) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    pid_ = Spawn(program, args, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    fds_[0] = out[0];
    fds_[1] = err[0];
}

BackgroundProcess::~BackgroundProcess() {
    if (pid_ >= 0) {
        kill(pid_, SIGKILL);
        ::lumenor::test::Wait(pid_);
    }
    for (const int fd : fds_)
        if (fd >= 0) close(fd);
}

void BackgroundProcess::Signal(int signal) {
    // Once the child is reaped the system may give its pid to another process, so nothing is sent
    // then.
    if (pid_ >= 0) kill(pid_, signal);
}

// One round of polling over both streams. A timeout leaves ready at 0, skips the reads and still
// returns true while a stream is open, so callers keep their own deadlines.
bool BackgroundProcess::ReadSome(int timeoutMs) {
    pollfd fds[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
    if (fds_[0] < 0 && fds_[1] < 0) return false;
    const int ready = poll(fds, 2, timeoutMs);
    if (ready < 0 && errno != EINTR) return false;
    std::string* sinks[2] = {&result_.Out, &result_.Err};
    for (int i = 0; i < 2 && ready > 0; ++i) {
        if (fds_[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buf[4096];
        const ssize_t n = read(fds_[i], buf, sizeof buf);
        if (n > 0) {
            sinks[i]->append(buf, static_cast<std::size_t>(n));
        } else {
            close(fds_[i]);
            fds_[i] = -1;
        }
    }
    return fds_[0] >= 0 || fds_[1] >= 0;
}

// stream refers to a member of result_ that ReadSome appends to, so each search sees the new
// output. The search covers everything captured so far, and text that arrived before the call
// matches at once.
bool BackgroundProcess::WaitFor(const std::string& stream, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (stream.find(text) == std::string::npos)
        if (std::chrono::steady_clock::now() > deadline || !ReadSome(100)) break;
    return stream.find(text) != std::string::npos;
}

const ProcessResult& BackgroundProcess::Wait() {
    // A program that does not end in this time is killed: the test fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The kill does not leave the loop: reading goes on until both pipes close, so output written
    // before the kill is still collected.
    while (ReadSome(100))
        if (std::chrono::steady_clock::now() > deadline) Signal(SIGKILL);
    // A second call skips this and returns the stored result with its exit code unchanged.
    if (pid_ >= 0) result_.ExitCode = ::lumenor::test::Wait(pid_);
    pid_ = -1;
    return result_;
}

}  // namespace lumenor::test
