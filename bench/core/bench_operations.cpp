// Every reading operation against the simulated meter pacing its line as a real one would: the
// elapsed time over the least time the bytes exchanged need on the wire (plus the meter's think
// time), the processor time of the program's thread as a share of the elapsed time, and the peak
// memory. At 9600 bit/s each operation runs twice: with the receive loop waiting on the port as
// the program does, and with a loop that polls without waiting, to show the processor time the
// wait saves.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "PacedRig.h"
#include "base/DateTime.h"
#include "pages/ArchivePage.h"
#include "pages/ParametersPage.h"
#include "pages/ReadingsPage.h"
#include "report/TextReport.h"
#include "tariff/ScheduleTransfer.h"

namespace {

using namespace lumenor;
using namespace lumenor::bench;

using Operation = std::function<bool(PacedRig&)>;

ReportOptions FullReport() {
    const TDateTime today = DateOf(Now());
    DateTimeParts from, to;
    DecodeDateTime(today - 400, from);
    DecodeDateTime(today - 31, to);
    ReportOptions o;
    o.Months = true;
    o.FirstMonth = static_cast<Byte>(from.month);
    o.FirstYear = static_cast<Byte>(from.year - 2000);
    o.LastMonth = static_cast<Byte>(to.month);
    o.LastYear = static_cast<Byte>(to.year - 2000);
    o.Slices = true;
    o.SliceFrom = today - 2;
    o.SliceTo = today - 1;
    for (int i = 0; i < 4; ++i) o.EventChecked[static_cast<std::size_t>(i)] = true;
    o.EventFrom = today - 365;
    o.EventTo = today;
    return o;
}

const struct {
    const char* Name;
    Operation Run;
} Operations[] = {
    {"page3", [](PacedRig& r) { return static_cast<bool>(ReadParameters(*r.session)); }},
    {"page4", [](PacedRig& r) { return static_cast<bool>(ReadReadings(*r.session)); }},
    {"schedule", [](PacedRig& r) { return static_cast<bool>(ReadBtn5Click(*r.session)); }},
    {"archive_day", [](PacedRig& r) { return static_cast<bool>(ReadArchive(*r.session, DateOf(Now()) - 1)); }},
    {"report", [](PacedRig& r) { return static_cast<bool>(SaveTextReport(*r.session, FullReport(), r.folder + "report.txt")); }},
};

void RunPaced(benchmark::State& st, const Operation& op, int baud, bool busyLoop) {
    PacedRig rig(baud, busyLoop);
    if (!RunTimed(st, rig, [&] { return op(rig); })) return;
    st.counters["peak_mb"] = PeakMemoryMb();
}

void RegisterAll() {
    for (const int baud : {9600, 2400})
        for (const auto& op : Operations)
            for (const bool busy : {false, true}) {
                if (busy && baud != 9600) continue;  // one speed shows the spinning loop's cost
                const std::string name = std::string("paced/") + op.Name + "/" + std::to_string(baud) +
                                         (busy ? "/busy_loop" : "/port_wait");
                benchmark::RegisterBenchmark(name.c_str(), [&op, baud, busy](benchmark::State& st) {
                    RunPaced(st, op.Run, baud, busy);
                })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1)
                    ->Repetitions(3)
                    ->ReportAggregatesOnly(true);
            }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
