#pragma once
// The demonstration's line: simulated meters in memory (no pseudo-terminal, so it runs wherever
// the window does), reached by the window's session under a port name of their own.
#include <cstdint>
#include <string>

#include "MemoryLine.h"

namespace lumenor {

class TMainForm;

class DemoLine {
public:
    static constexpr int Meters = 3;  // enough for a batch of meters on one line
    // The port name the run uses; the status strip shows it where a device path would be.
    static constexpr char PortName[] = "demo";

    DemoLine();
    // The form's session reaches the meters under PortName, chosen for this run, and the run
    // addresses the first meter (all of them answer the check to address 0). Call before show.
    void Attach(TMainForm& form);
    sim::MemorySimulator& Simulator() { return simulator_; }
    // "Simulated meters in memory, serial numbers A, B, C": what standard output is told.
    std::string Told();
    // The same in the window's title and, until the first operation, its status strip after
    // Attach, since a run from the desktop's menu has no standard output to read it on.
    std::string Shown();

private:
    std::string SerialNumbers();

    sim::MemorySimulator simulator_;
};

}  // namespace lumenor
