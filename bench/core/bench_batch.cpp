// A round over 20 meters on one line paced at 9600 bit/s, as the window's "Опрос счетчиков" reads
// them (identification, clock, registers): the elapsed time over the least time the bytes need on
// the wire plus the meters' think time. Holding the port across the list should cost nothing
// beyond what the same reads of one meter cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <numeric>
#include <vector>

#include "PacedRig.h"
#include "batch/MeterRound.h"

namespace {

using namespace lumenor;
using namespace lumenor::bench;

constexpr int Meters = 20;
constexpr int Baud = 9600;

void BM_Round(benchmark::State& st) {
    PacedRig rig(Baud, false, Meters);
    std::string error;
    if (!rig.Start(error)) {
        st.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::uint32_t> serials(Meters);
    std::iota(serials.begin(), serials.end(), sim::DefaultState().SerialNumber);
    RoundValues values;
    const MeterOperation round = RoundOperation(RoundChoices{}, values);
    double elapsed = 0, least = 0, cpu = 0;
    for (auto _ : st) {
        const sim::LineCounts before = rig.simulator.Counts();
        const double cpu0 = ThreadCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const BatchOutcome out = RunBatch(*rig.session, serials, round);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += ThreadCpuSeconds() - cpu0;
        if (out.ReadCount() != serials.size()) {
            st.SkipWithError(("meters not read: " + rig.ui.Errors()).c_str());
            return;
        }
        elapsed += seconds;
        least += sim::WireSeconds(Since(before, rig.simulator.Counts()), rig.simulator.Pace());
        st.SetIterationTime(seconds);
    }
    st.counters["ratio"] = least > 0 ? elapsed / least : 0;
    st.counters["least_ms"] = benchmark::Counter(least * 1000, benchmark::Counter::kAvgIterations);
    st.counters["cpu_percent"] = elapsed > 0 ? 100.0 * cpu / elapsed : 0;
}

}  // namespace

BENCHMARK(BM_Round)
    ->Name("batch/round20/9600/port_wait")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
