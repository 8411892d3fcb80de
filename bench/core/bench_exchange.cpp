// The exchange's own cost: one check-meter exchange with the simulated meter over a
// pseudo-terminal (which has no line delay, so the time measured is the time beyond the bytes'
// time on the wire), and the processor time spent waiting for an answer that never comes.
#include <benchmark/benchmark.h>

#include <ctime>

#include "BenchQuietUi.h"
#include "PtyServer.h"
#include "link/MeterLink.h"
#include "meter/Meter.h"

namespace {

using namespace lumenor;

using bench::QuietUi;

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

struct Rig {
    explicit Rig(sim::SimState state = sim::DefaultState()) : simulator(std::move(state)) {}
    bool Open(benchmark::State& st) {
        std::string error;
        if (!simulator.Start(error)) {
            st.SkipWithError(error.c_str());
            return false;
        }
        settings.PortPath = simulator.DevicePath();
        return static_cast<bool>(link.Start());
    }
    sim::PtySimulator simulator;
    LineSettings settings;
    QuietUi ui;
    MeterLink link{settings, ui, "/dev/null"};
    Meter meter{link};
};

void BM_CheckCounterExchange(benchmark::State& st) {
    Rig rig;
    if (!rig.Open(st)) return;
    rig.ui.StartWaitDialog("Проверить счетчик...");
    for (auto _ : st) {
        Cardinal address = 0;
        Challenge challenge{};
        if (!rig.meter.CheckCounter(MeterTarget{}, 1, challenge, address)) st.SkipWithError("no answer");
    }
    // 12 request bytes and 19 answer bytes, 10 bits each at 9600 bit/s: what a real line adds.
    st.counters["wire_time_ms_at_9600"] = (12 + 19) * 10 * 1000.0 / 9600;
}
BENCHMARK(BM_CheckCounterExchange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpuWhileWaitingForNoAnswer(benchmark::State& st) {
    Rig rig;
    rig.simulator.Meter().AddFault(0x00, 0, {sim::FaultKind::Silent, 0});
    if (!rig.Open(st)) return;
    rig.settings.MaxTimeout = 500;
    rig.ui.StartWaitDialog("Проверить счетчик...");
    double cpu = 0;
    double wall = 0;
    for (auto _ : st) {
        const double cpu0 = ProcessCpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        Cardinal address = 0;
        Challenge challenge{};
        rig.meter.CheckCounter(MeterTarget{}, 1, challenge, address);
        cpu += ProcessCpuSeconds() - cpu0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    }
    // Includes the simulator thread's idle polling, so it overstates the program's share. Aim: < 5 %.
    st.counters["cpu_share_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
}
BENCHMARK(BM_CpuWhileWaitingForNoAnswer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
