// A whole lumenor-cli process reading page 3 from the paced simulated meter, beside the same
// operation run inside this process and beside starting an empty program: what the command line's
// own start-up and ending add to an operation.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "PacedRig.h"
#include "pages/ParametersPage.h"

extern char** environ;

namespace {

using namespace lumenor;
using namespace lumenor::bench;

std::string ProgramBeside(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// Seconds from the spawn to the end of the program; negative when it failed. peakMb receives the
// program's peak resident memory.
double RunProgram(std::vector<std::string> args, double* peakMb = nullptr) {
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
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (peakMb) *peakMb = usage.ru_maxrss / 1024.0;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

template <typename F>
double Timed(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    if (!f()) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CliProcessPage3(benchmark::State& st) {
    const int baud = static_cast<int>(st.range(0));
    PacedRig rig(baud, false);
    std::string error;
    if (!rig.Start(error)) {
        st.SkipWithError(error.c_str());
        return;
    }
    const std::string cli = ProgramBeside("lumenor-cli");
    const std::string empty = ProgramBeside("bench_empty_program");
    // Each run is set against its own least time: the bytes on the line differ from run to run
    // (a clock value may need escaping), and a few escaped bytes at 2400 bit/s outweigh the start-up.
    double emptyTotal = 0, cliTotal = 0, inProcessTotal = 0, cliLeast = 0, inProcessLeast = 0, cliPeakMb = 0;
    for (auto _ : st) {
        const double e = RunProgram({empty});
        const sim::LineCounts before = rig.simulator.Counts();
        const double c = RunProgram({cli, "--port", rig.simulator.DevicePath(), "--speed", std::to_string(baud),
                                     "--log", rig.folder + "cli.log", "params"},
                                    &cliPeakMb);
        cliLeast += sim::WireSeconds(Since(before, rig.simulator.Counts()), rig.simulator.Pace());
        const sim::LineCounts between = rig.simulator.Counts();
        const double i = Timed([&] { return ReadParameters(*rig.session); });
        inProcessLeast += sim::WireSeconds(Since(between, rig.simulator.Counts()), rig.simulator.Pace());
        if (e < 0 || c < 0 || i < 0) {
            st.SkipWithError("a program or the operation failed");
            return;
        }
        emptyTotal += e;
        cliTotal += c;
        inProcessTotal += i;
        st.SetIterationTime(c);
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["empty_ms"] = 1000 * emptyTotal / n;
    st.counters["inprocess_ms"] = 1000 * inProcessTotal / n;
    st.counters["cli_peak_mb"] = cliPeakMb;
    st.counters["cli_ratio"] = cliLeast > 0 ? cliTotal / cliLeast : 0;
    // The process's start-up and ending beyond an empty program's.
    st.counters["startup_extra_ms"] = 1000 * ((cliTotal - cliLeast) - (inProcessTotal - inProcessLeast) - emptyTotal) / n;
}
BENCHMARK(BM_CliProcessPage3)->Arg(9600)->Arg(2400)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
