// Process start to the first painted window: starts the lumenor program beside this one on the
// offscreen platform and waits for the line it prints after its first paint. Aim: under 300 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string ProgramBeside(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// Seconds from the spawn to the "painted" line; negative when the program failed.
double StartToFirstPaint(const std::string& program) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("LUMENOR_REPORT_FIRST_PAINT", "1", 1);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    double seconds = -1;
    if (spawned == 0) {
        std::string text;
        char buf[256];
        pollfd p{out[0], POLLIN, 0};
        while (text.find("painted") == std::string::npos && ::poll(&p, 1, 10000) > 0) {
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, static_cast<std::size_t>(n));
        }
        if (text.find("painted") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    ::close(out[0]);
    return seconds;
}

void BM_StartToFirstPaint(benchmark::State& state) {
    const std::string program = ProgramBeside("lumenor");
    for (auto _ : state) {
        const double seconds = StartToFirstPaint(program);
        if (seconds < 0) {
            state.SkipWithError(("no first paint from " + program).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
