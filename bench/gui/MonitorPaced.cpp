// The exchange monitor's cost on a paced line: each reading operation runs against the simulated
// meter pacing its line at 9600 bit/s, once with nobody watching and once with the monitor window
// shown (offscreen) and listening, the event loop turning in the wait as in the program. Compare
// the two "ratio" figures (elapsed time over the least time the bytes need on the wire): the
// monitor should add under 1 %. cpu_percent shows the program thread's processor time.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

#include "../core/PacedRig.h"
#include "OffscreenBenchMain.h"
#include "pages/ParametersPage.h"
#include "pages/ReadingsPage.h"
#include "service/MonitorModel.h"
#include "service/MonitorWindow.h"

namespace {

using namespace lumenor;
using namespace lumenor::bench;

constexpr int Baud = 9600;

using Operation = bool (*)(Session&);

bool Parameters(Session& s) { return static_cast<bool>(ReadParameters(s)); }
bool Readings(Session& s) { return static_cast<bool>(ReadReadings(s)); }

void RunWatched(benchmark::State& st, Operation op, bool watched) {
    PacedRig rig(Baud, false);
    rig.ui.OnProcessEvents = [] { QApplication::processEvents(QEventLoop::AllEvents); };
    std::string error;
    if (!rig.Start(error)) {
        st.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<TMonitorWindow> monitor;
    if (watched) {
        monitor = std::make_unique<TMonitorWindow>(rig.session->Link, rig.ui, QString::fromStdString(rig.folder));
        monitor->show();
        QApplication::processEvents();
    }
    // One run first, untimed, on either side: the port, the caches and the monitor's first paint.
    if (!op(*rig.session)) {
        st.SkipWithError(("operation failed: " + rig.ui.Errors()).c_str());
        return;
    }
    if (monitor) monitor->Flush();
    PacedTimes t;
    // Timed is the operation alone: the rows after its last request come in by the window's timer
    // once it has ended, as in the program.
    const bool timed = TimePaced(st, rig, [&] { return op(*rig.session); }, t);
    if (!timed) return;
    ReportPaced(st, t);
    if (monitor) {
        monitor->Flush();
        st.counters["rows"] = monitor->Model().rowCount();
    }
}

void RegisterAll() {
    const struct {
        const char* Name;
        Operation Run;
    } operations[] = {{"page3", &Parameters}, {"page4", &Readings}};
    for (const auto& op : operations)
        for (const bool watched : {false, true}) {
            const std::string name = std::string("monitor/") + op.Name + (watched ? "/watched" : "/unwatched");
            benchmark::RegisterBenchmark(name.c_str(), [run = op.Run, watched](benchmark::State& st) {
                RunWatched(st, run, watched);
            })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    return lumenor::bench::RunOffscreenBenchmarks(argc, argv);
}
