// Soak: many whole operations (port, check, access, two reads, close) against the simulated meter
// in this process, with faults of every kind the simulator knows thrown in at random. Reports the
// operations per second, the outcome per fault kind, and the process's memory after a warm-up and at
// the end, which should not grow beyond noise. Not a test: run it by hand (see README, "Soak").
//
//   SoakBench [--ops N] [--timeout MS] [--fault-rate P] [--seed S]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "PtyServer.h"
#include "app/Session.h"
#include "meter/Meter.h"

namespace {

using namespace lumenor;

struct Options {
    int Ops = 10000;
    // Becomes the session's MaxTimeout. A silent meter costs about this much per try, so it
    // largely sets how long a faulty run lasts.
    int TimeoutMs = 40;
    double FaultRate = 0.05;  // of requests
    unsigned Seed = 12345;
};

// Reads name and value pairs. The loop stops before a name that has no value, and the odd-argc
// test at the end then rejects the line: "--ops 500 --seed" gives argc 4, so only the first pair
// is read and the result is false.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--ops") o.Ops = std::atoi(value);
        else if (name == "--timeout") o.TimeoutMs = std::atoi(value);
        else if (name == "--fault-rate") o.FaultRate = std::atof(value);
        else if (name == "--seed") o.Seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else return false;
    }
    // atoi gives 0 for text that is no number, so "--ops abc" fails here on Ops > 0.
    return argc % 2 == 1 && o.Ops > 0 && o.TimeoutMs > 0 && o.FaultRate >= 0 && o.FaultRate <= 1;
}

// Nobody at the screen: boxes are counted, the wait dialog is a flag.
class SoakUi : public UserInterface {
public:
    void ShowError(std::string_view) override { ++Boxes; }
    void ShowInfo(std::string_view) override { ++Boxes; }
    bool AskYesNo(std::string_view) override { return false; }
    void StartWaitDialog(std::string_view) override {
        visible_ = true;
        // Each wait begins uncancelled, so a cancel left from an earlier operation can't end the
        // next one.
        cancelled_ = false;
    }
    void StopWaitDialog() override { visible_ = false; }
    void SetTryText(std::string_view) override {}
    void SetProgress(int) override {}
    bool WaitVisible() const override { return visible_; }
    bool Cancelled() const override { return cancelled_; }
    void SetCancelled(bool value) override { cancelled_ = value; }
    void ProcessEvents() override {}

    // Errors and notices together; printed at the end and without effect on the exit status.
    long Boxes = 0;

private:
    bool visible_ = false;
    bool cancelled_ = false;
};

// Name is both the key of the tallies in main and the label of the printed row, so it must be
// unique.
struct Kind {
    const char* Name;
    sim::Fault Fault;
};

// The plan in main stores indexes into this list, so its order must stay fixed during a run; the
// static is built once and guarantees that.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"silent", {sim::FaultKind::Silent}},        {"echo", {sim::FaultKind::Echo}},
        {"noise", {sim::FaultKind::Noise}},          {"badsum", {sim::FaultKind::BadChecksum}},
        {"error:0x0400", {sim::FaultKind::ErrorCode, 0x0400}},
        {"othercode", {sim::FaultKind::OtherCode}},  {"split", {sim::FaultKind::Split}},
        {"flood", {sim::FaultKind::Flood}},
    };
    return kinds;
}

// The commands of one operation, in the order they are sent. Faults are planned and requests
// counted for these codes only, so a command added to the operation must be added here too.
constexpr std::uint8_t Codes[] = {Cmd::CheckCounter, Cmd::OpenCounter, Cmd::ReadCounterDateTime,
                                  Cmd::ReadCounterReadings, Cmd::CloseCounter};

// "VmHWM" (peak) or "VmRSS" (now) of this process, in KiB.
long StatusKiB(const std::string& key) {
    // A line looks like "VmRSS:   5120 kB": the key and its colon are skipped, atol passes over
    // the blanks and stops at the unit, giving 5120. The result is -1 when no line has the key.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    return -1;
}

struct Tally {
    long Injected = 0;        // operations that met this kind (first fault of the operation)
    long Failed = 0;          // of those, the operations that failed
};

}  // namespace

// Plans all faults first, then runs the operations one after another and matches the requests each
// one sent against the plan to learn which fault it met.
int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: %s [--ops N] [--timeout MS] [--fault-rate P] [--seed S]\n", argv[0]);
        return 2;
    }

    // Each request of each command gets its fault, or none, before the meter starts answering.
    std::mt19937 random(o.Seed);
    std::bernoulli_distribution faulty(o.FaultRate);
    std::uniform_int_distribution<std::size_t> pick(0, Kinds().size() - 1);
    sim::PtySimulator simulator;
    std::map<std::pair<std::uint8_t, int>, std::size_t> plan;
    // Request numbers run on through the whole soak, so the plan must reach past the last retry of
    // the last operation: 10000 operations give 50010 numbers per command.
    const int requestsPerCode = o.Ops * 5 + 10;  // at most MaxTries requests per step
    for (const std::uint8_t code : Codes)
        for (int n = 1; n <= requestsPerCode; ++n)
            if (faulty(random)) {
                // The simulator gets the fault and the plan keeps its index under the same command
                // and request number, which lets the loop below tell afterwards what was injected.
                const std::size_t k = pick(random);
                plan[{code, n}] = k;
                simulator.Meter().AddFault(code, n, Kinds()[k].Fault);
            }
    std::string error;
    if (!simulator.Start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumenor-soak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ProgramFiles files;
    files.LogName = (folder / "lumenor.log").string();
    SoakUi ui;
    Session session(ui, files);
    session.Settings.PortPath = simulator.DevicePath();
    session.Settings.MaxTimeout = o.TimeoutMs;

    // Requests seen so far per command, read under the lock because the simulator answers on its
    // own thread.
    auto counts = [&] {
        std::lock_guard<std::mutex> guard(simulator.MeterLock());
        std::map<std::uint8_t, int> c;
        for (const std::uint8_t code : Codes) c[code] = simulator.Meter().RequestCount(code);
        return c;
    };

    std::map<std::string, Tally> byKind;
    long okClean = 0, failedClean = 0;
    long warmHwm = 0, warmRss = 0;
    int warmFrames = 0;
    auto framesSeen = [&] {
        std::lock_guard<std::mutex> guard(simulator.MeterLock());
        return simulator.Meter().FramesSeen();
    };
    // A tenth of the run, at most 200 operations: 10000 gives 200, 500 gives 50.
    const int warmUp = std::min(o.Ops / 10, 200);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < o.Ops; ++i) {
        const auto before = counts();
        TCounterDateTime clock{};
        TCounterReadings readings{};
        // Only the two reads are spelled out here; a failed read ends the steps at once.
        const bool ok = !!session.RunOperation([&](OperationContext& c) {
            if (!c.Step("Часы...", [&] { return c.S.Commands.ReadCounterDateTime(c.Target, clock); }))
                return StepsEnd::Failed;
            if (!c.Step("Показания...", [&] { return c.S.Commands.ReadCounterReadings(c.Target, 0xFF, 0x01, readings); }))
                return StepsEnd::Failed;
            return StepsEnd::Close;
        });
        const auto after = counts();
        {
            // The meter's request history belongs to the tests, not to the program measured here.
            std::lock_guard<std::mutex> guard(simulator.MeterLock());
            simulator.Meter().ForgetRequests();
        }
        // The requests of this operation are those numbered after "before" up to "after": counts
        // of 7 and 9 mean requests 8 and 9 are looked up. The search goes command by command in
        // sending order and stops at the first hit, so an operation with several faults is booked
        // under one kind only.
        const char* first = nullptr;
        for (const std::uint8_t code : Codes)
            for (int n = before.at(code) + 1; n <= after.at(code) && !first; ++n)
                if (const auto it = plan.find({code, n}); it != plan.end()) first = Kinds()[it->second].Name;
        if (first) {
            ++byKind[first].Injected;
            if (!ok) ++byKind[first].Failed;
        } else {
            // The conditional yields the counter itself, so exactly one of the two goes up.
            ++(ok ? okClean : failedClean);
        }
        if (i + 1 == warmUp) {
            warmHwm = StatusKiB("VmHWM");
            warmRss = StatusKiB("VmRSS");
            warmFrames = framesSeen();
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Read before the simulator stops, so that its memory is included just as in the warm-up
    // figures.
    const long endHwm = StatusKiB("VmHWM"), endRss = StatusKiB("VmRSS");
    const int frames = framesSeen() - warmFrames;
    simulator.Stop();
    std::error_code ec;
    const auto logSize = std::filesystem::file_size(files.LogName, ec);
    std::filesystem::remove_all(folder, ec);

    std::printf("operations        %d in %.1f s: %.1f per second (time limit %d ms, fault rate %.3f per request, seed %u)\n",
                o.Ops, seconds, o.Ops / seconds, o.TimeoutMs, o.FaultRate, o.Seed);
    std::printf("without a fault   %ld succeeded, %ld failed\n", okClean, failedClean);
    std::printf("%-16s %10s %10s %10s\n", "first fault", "operations", "failed", "recovered");
    for (const Kind& k : Kinds()) {
        // Indexing creates a zero tally for a kind that was never met, so each kind gets its row.
        const Tally t = byKind[k.Name];
        std::printf("%-16s %10ld %10ld %10ld\n", k.Name, t.Injected, t.Failed, t.Injected - t.Failed);
    }
    std::printf("boxes shown       %ld\n", ui.Boxes);
    std::printf("exchange log      %.1f MiB\n", static_cast<double>(logSize) / (1024.0 * 1024.0));
    std::printf("memory (KiB)      after %d operations: peak %ld, resident %ld; at the end: peak %ld, resident %ld\n",
                warmUp, warmHwm, warmRss, endHwm, endRss);
    // Uses resident memory, not the peak: 512 KiB more over 50000 frames is 524288 / 50000,
    // printed as 10 bytes. With no frames since the warm-up it prints 0.
    std::printf("growth            %.0f bytes per request frame the meter saw since the warm-up (%d frames)\n",
                frames > 0 ? (endRss - warmRss) * 1024.0 / frames : 0.0, frames);
    // Operations that failed after an injected fault are expected and don't count; one failure
    // without a fault makes the run fail.
    return failedClean == 0 ? 0 : 1;
}
