#pragma once
// A session against a simulated meter that paces its line, with the clocks the benchmarks read.
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "BenchQuietUi.h"
#include "PtyServer.h"
#include "app/Session.h"
#include "link/Line.h"

namespace lumenor::bench {

inline constexpr int MeterThinkMs = 5;

inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

inline double PeakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

inline void NoWait(Line&, int, int) {}

inline std::string TempFolder() {
    const auto dir = std::filesystem::temp_directory_path() / ("lumenor-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

// One session against a paced line of simulated meters (one unless told more).
struct PacedRig {
    PacedRig(int baud, bool busyLoop, int meters = 1)
        : simulator(sim::LineOfMeters(sim::DefaultState(), meters), sim::LinePace{baud, MeterThinkMs}) {
        folder = TempFolder();
        ProgramFiles files;
        files.MainPath = folder;
        files.MainName = "lumenor";
        files.IniName = folder + "lumenor.ini";
        files.LogName = folder + "lumenor.log";
        files.TemplateName = folder + "lumenor.dat";
        session = std::make_unique<Session>(ui, files);
        if (busyLoop) session->Link.SetWaitForBytes(NoWait);
    }
    bool Start(std::string& error) {
        if (!simulator.Start(error)) return false;
        session->Settings.PortPath = simulator.DevicePath();
        session->Settings.ComSpeed = simulator.Pace().Baud;
        return true;
    }
    ~PacedRig() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::string folder;
    QuietUi ui;
    sim::PtySimulator simulator;
    std::unique_ptr<Session> session;
    // What crossed the meters' line: the simulator's, unless the meters sit behind another front.
    std::function<sim::LineCounts()> counts = [this] { return simulator.Counts(); };
};

// What crossed the line between two readings of the counts.
inline sim::LineCounts Since(const sim::LineCounts& before, sim::LineCounts after) {
    after.BytesIn -= before.BytesIn;
    after.BytesOut -= before.BytesOut;
    after.Answers -= before.Answers;
    return after;
}

// What the timed runs of an operation took, summed.
struct PacedTimes {
    double Elapsed = 0;  // seconds
    double Least = 0;    // seconds the bytes exchanged need on the wire
    double Cpu = 0;      // processor seconds of this thread
};

// Runs op once per iteration, each timed by hand; false (after SkipWithError) when it failed.
inline bool TimePaced(benchmark::State& st, PacedRig& rig, const std::function<bool()>& op, PacedTimes& t) {
    for (auto _ : st) {
        const sim::LineCounts before = rig.counts();
        const double cpu0 = ThreadCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = op();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        t.Cpu += ThreadCpuSeconds() - cpu0;
        if (!ok) {
            st.SkipWithError(("operation failed: " + rig.ui.Errors()).c_str());
            return false;
        }
        t.Elapsed += seconds;
        t.Least += sim::WireSeconds(Since(before, rig.counts()), rig.simulator.Pace());
        st.SetIterationTime(seconds);
    }
    return true;
}

// The figures of timed runs: "ratio" (elapsed over the least time on the wire), "least_ms" and
// "cpu_percent" (the program thread's processor time as a share of the elapsed).
inline void ReportPaced(benchmark::State& st, const PacedTimes& t) {
    st.counters["ratio"] = t.Least > 0 ? t.Elapsed / t.Least : 0;
    st.counters["least_ms"] = benchmark::Counter(t.Least * 1000, benchmark::Counter::kAvgIterations);
    st.counters["cpu_percent"] = t.Elapsed > 0 ? 100.0 * t.Cpu / t.Elapsed : 0;
}

// Starts the rig and runs op once per iteration, timed by hand, and reports the figures. False,
// with the benchmark skipped and the reason given, when the rig did not start or op failed.
inline bool RunTimed(benchmark::State& st, PacedRig& rig, const std::function<bool()>& op) {
    std::string error;
    if (!rig.Start(error)) {
        st.SkipWithError(error.c_str());
        return false;
    }
    PacedTimes t;
    if (!TimePaced(st, rig, op, t)) return false;
    ReportPaced(st, t);
    return true;
}

}  // namespace lumenor::bench
