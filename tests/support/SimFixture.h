#pragma once
// A simulated meter on a pseudo-terminal and a session connected to it through the real serial
// layer (or, for a fixture that sets InMemory, behind a line in memory), with a recording
// UserInterface and a log in a fresh folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MemoryLine.h"
#include "PtyServer.h"
#include "app/Session.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

namespace lumenor::test {

class SimFixture : public ::testing::Test {
protected:
    // Call after adding faults or changing the state; opens the port as an operation would.
    void StartSim(sim::SimState state = sim::DefaultState(), bool openPort = true) {
        StartLine({std::move(state)}, openPort);
    }
    // Several meters on the line; the faults go to the first.
    void StartLine(std::vector<sim::SimState> states, bool openPort = true);
    void TearDown() override;

    std::string Log() const { return ReadFile(dir.File("lumenor.log")); }
    std::vector<std::string> LogLines() const;

    TempDir dir;
    RecordingUi ui;
    // Set before StartSim: the meters are in memory (meters) instead of on a pseudo-terminal
    // (simulator), for tests that need a meter behind a line and not the serial layer.
    bool InMemory = false;
    static constexpr char MemoryPort[] = "meters";
    std::unique_ptr<sim::PtySimulator> simulator;
    std::unique_ptr<sim::MemorySimulator> meters;
    // The first meter, under the lock that keeps its server off it, wherever it is.
    std::mutex& MeterLock() { return meters ? meters->MeterLock() : simulator->MeterLock(); }
    sim::SimMeter& FirstMeter() { return meters ? meters->Meter() : simulator->Meter(); }
    std::unique_ptr<Session> session;
    std::vector<std::tuple<std::uint8_t, int, sim::Fault>> faults;

    // The command as an operation's step runs it with a single try: a failure is told with its boxes.
    bool OneTry(const StepCommand& command) {
        session->Settings.MaxTries = 1;
        return static_cast<bool>(session->RetryLoop(command));
    }

    void Fault(std::uint8_t code, int tryNumber, sim::FaultKind kind, std::uint16_t error = 0) {
        faults.emplace_back(code, tryNumber, sim::Fault{kind, error});
    }
};

}  // namespace lumenor::test
