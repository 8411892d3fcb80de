// A whole lumenor-cli process reading page 3 from the paced simulated meter, beside starting an
// empty program: what the command line's own start-up and ending add to an operation.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "PacedRig.h"

extern char** environ;

namespace {

using namespace lumenor;
using namespace lumenor::bench;

std::string ProgramBeside(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

struct Run {
    std::chrono::steady_clock::time_point Start, End;
    double Seconds = -1;  // negative when the program failed
    double PeakMb = 0;
};

// Spawns the program and waits for its end.
Run RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Run run;
    run.Start = start;
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.End = std::chrono::steady_clock::now();
    run.PeakMb = usage.ru_maxrss / 1024.0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        run.Seconds = std::chrono::duration<double>(run.End - start).count();
    return run;
}

void BM_CliProcessPage3(benchmark::State& st) {
    const int baud = static_cast<int>(st.range(0));
    PacedRig rig(baud, false);  // only its meter: the command line is the program here
    std::string error;
    if (!rig.Start(error)) {
        st.SkipWithError(error.c_str());
        return;
    }
    const std::string cli = ProgramBeside("lumenor-cli");
    const std::string empty = ProgramBeside("bench_empty_program");
    // Start-up is timed from the spawn to the first request byte on the line, ending from the last
    // answer byte to the end of the process: the line's own time, which varies with the bytes
    // exchanged (a clock value may need escaping), stays out of it.
    double emptyTotal = 0, cliTotal = 0, cliLeast = 0, startEndTotal = 0, cliPeakMb = 0;
    for (auto _ : st) {
        const Run e = RunProgram({empty});
        const sim::LineCounts before = rig.simulator.Counts();
        rig.simulator.ResetFirstIn();
        const Run c = RunProgram({cli, "--port", rig.simulator.DevicePath(), "--speed", std::to_string(baud),
                                  "--log", rig.folder + "cli.log", "params"});
        const sim::LineCounts after = rig.simulator.Counts();
        if (e.Seconds < 0 || c.Seconds < 0 || after.Answers == before.Answers) {
            st.SkipWithError("a program or the operation failed");
            return;
        }
        cliLeast += sim::WireSeconds(Since(before, after), rig.simulator.Pace());
        startEndTotal += std::chrono::duration<double>((after.FirstIn - c.Start) + (c.End - after.LastOut)).count();
        emptyTotal += e.Seconds;
        cliTotal += c.Seconds;
        cliPeakMb = c.PeakMb;
        st.SetIterationTime(c.Seconds);
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["empty_ms"] = 1000 * emptyTotal / n;
    st.counters["start_end_ms"] = 1000 * startEndTotal / n;
    st.counters["cli_peak_mb"] = cliPeakMb;
    st.counters["cli_ratio"] = cliLeast > 0 ? cliTotal / cliLeast : 0;
    // The process's start-up and ending beyond an empty program's.
    st.counters["startup_extra_ms"] = 1000 * (startEndTotal - emptyTotal) / n;
}
// Start-up is a difference of run times on a shared machine: the median of many single runs
// stands up to the odd slow start better than a mean. One speed suffices (start-up does not
// depend on it), and the faster one keeps the line's share of each run small.
BENCHMARK(BM_CliProcessPage3)->Arg(9600)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
