// Page 3 and a round over 20 meters at 9600 bit/s through network channels, against the same reads
// on the simulator's pseudo-terminal: through the simulator's own TCP front (a raw gateway in this
// process), and through Debian's ser2net in front of the pseudo-terminal (skipped when it is not
// installed), as installed and set for the least delay. Each gives elapsed ÷ least time and the program thread's processor share while it
// waits on the socket; scripts/bench_summary.py sets each channel's ratio against the
// pseudo-terminal's.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <numeric>
#include <thread>
#include <vector>

#include "PacedRig.h"
#include "TcpFront.h"
#include "batch/MeterRound.h"
#include "link/Socket.h"
#include "pages/ParametersPage.h"

namespace {

using namespace lumenor;
using namespace lumenor::bench;

constexpr int Baud = 9600;
constexpr int RoundMeters = 20;

// ser2net as installed, and set for the least delay (no wait for more bytes before it sends).
enum class Carrier { Pty, TcpFront, Ser2net, Ser2netNoDelay };

// The meters behind the simulator's TCP front, served on a thread of their own.
struct FrontOnThread {
    FrontOnThread(int meters, sim::LinePace pace)
        : line(sim::LineOfMeters(sim::DefaultState(), meters)), front(line, pace) {}
    ~FrontOnThread() {
        stop = true;
        if (thread.joinable()) thread.join();
    }
    bool Start(std::string& error) {
        if (!front.Listen("127.0.0.1", 0, error)) return false;
        thread = std::thread([this] { front.ServeClients(stop); });
        return true;
    }
    sim::SimLine line;
    sim::TcpFront front;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// ser2net serving a pseudo-terminal on a loopback port; stopped by its process id.
struct Ser2net {
    ~Ser2net() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    bool Start(const std::string& device, const std::string& folder, bool noDelay, std::string& error) {
        SocketError e;
        port = Socket::Listen("127.0.0.1", 0, e).LocalPort();
        const std::string config = folder + "ser2net.yaml";
        std::ofstream(config) << "connection: &meter\n  accepter: " << (noDelay ? "tcp(nodelay)" : "tcp") << ",127.0.0.1," << port
                              << "\n  connector: serialdev," << device << "," << Baud << "n81,local\n"
                              << (noDelay ? "  options:\n    chardelay: false\n" : "");
        pid = ::fork();
        if (pid == 0) {
            ::execlp("ser2net", "ser2net", "-n", "-d", "-c", config.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Listening, it holds the port: nobody else can listen there.
        for (int k = 0; k < 500; ++k) {
            if (!Socket::Listen("127.0.0.1", port, e).IsOpen()) return true;
            if (::waitpid(pid, nullptr, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid = -1;
        error = "ser2net did not start (is it installed?)";
        return false;
    }
    pid_t pid = -1;
    std::uint16_t port = 0;
};

void RunOver(benchmark::State& st, Carrier carrier, int meters, const std::function<bool(PacedRig&)>& op) {
    PacedRig rig(Baud, false, meters);
    std::unique_ptr<FrontOnThread> front;
    Ser2net gateway;
    std::string error;
    bool started = false;
    switch (carrier) {
        case Carrier::Pty: started = rig.Start(error); break;
        case Carrier::TcpFront:
            front = std::make_unique<FrontOnThread>(meters, rig.simulator.Pace());
            started = front->Start(error);
            if (started) {
                rig.session->Settings.PortPath = "tcp://" + front->front.Address();
                rig.session->Settings.ComSpeed = Baud;
                rig.counts = [&front] { return front->front.Counts(); };
            }
            break;
        case Carrier::Ser2net:
        case Carrier::Ser2netNoDelay:
            started = rig.Start(error) &&
                      gateway.Start(rig.simulator.DevicePath(), rig.folder, carrier == Carrier::Ser2netNoDelay, error);
            if (started) rig.session->Settings.PortPath = "tcp://127.0.0.1:" + std::to_string(gateway.port);
            break;
    }
    if (!started) {
        st.SkipWithError(error.c_str());
        return;
    }
    PacedTimes t;
    if (TimePaced(st, rig, [&] { return op(rig); }, t)) ReportPaced(st, t);
}

bool Round(PacedRig& rig) {
    std::vector<std::uint32_t> serials(RoundMeters);
    std::iota(serials.begin(), serials.end(), sim::DefaultState().SerialNumber);
    RoundValues values;
    const MeterOperation round = RoundOperation(RoundChoices{}, values);
    return RunBatch(*rig.session, serials, round).ReadCount() == serials.size();
}

void RegisterAll() {
    const std::pair<Carrier, const char*> carriers[] = {
        {Carrier::Pty, "pty"},
        {Carrier::TcpFront, "tcp_front"},
        {Carrier::Ser2net, "ser2net"},
        {Carrier::Ser2netNoDelay, "ser2net_nodelay"},
    };
    for (const auto& [carrier, name] : carriers) {
        const Carrier c = carrier;
        benchmark::RegisterBenchmark((std::string("network/page3/") + name).c_str(), [c](benchmark::State& st) {
            RunOver(st, c, 1, [](PacedRig& r) { return static_cast<bool>(ReadParameters(*r.session)); });
        })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((std::string("network/round20/") + name).c_str(), [c](benchmark::State& st) {
            RunOver(st, c, RoundMeters, Round);
        })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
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
