// A round over 20 meters on one line paced at 9600 bit/s, as the window's "Опрос счетчиков" reads
// them (identification, clock, registers): the elapsed time over the least time the bytes need on
// the wire plus the meters' think time. Holding the port across the list should cost nothing
// beyond what the same reads of one meter cost.
#include <benchmark/benchmark.h>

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
    std::vector<std::uint32_t> serials(Meters);
    std::iota(serials.begin(), serials.end(), sim::DefaultState().SerialNumber);
    RoundValues values;
    const MeterOperation round = RoundOperation(RoundChoices{}, values);
    RunTimed(st, rig, [&] { return RunBatch(*rig.session, serials, round).ReadCount() == serials.size(); });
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
