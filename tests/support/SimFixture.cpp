#include "support/SimFixture.h"

#include "support/ProgramFilesIn.h"

namespace lumenor::test {

void SimFixture::StartLine(std::vector<sim::SimState> states, bool openPort) {
    if (InMemory) {
        meters = std::make_unique<sim::MemorySimulator>(std::move(states));
    } else {
        simulator = std::make_unique<sim::PtySimulator>(std::move(states));
    }
    for (const auto& [code, tryNumber, fault] : faults) FirstMeter().AddFault(code, tryNumber, fault);
    std::string error;
    if (simulator) {
        ASSERT_TRUE(simulator->Start(error)) << error;
    }
    session = std::make_unique<Session>(ui, ProgramFilesIn(dir));
    if (meters) session->Link.SetLineMaker(meters->LineMaker(MemoryPort));
    session->Settings.PortPath = meters ? std::string(MemoryPort) : simulator->DevicePath();
    session->Settings.MaxTimeout = 1000;  // generous: a loaded machine must not fail a good answer
    if (openPort) {
        ASSERT_TRUE(session->Link.Start());
    }
}

void SimFixture::TearDown() {
    // The link is stopped first, while the simulator's device still exists.
    if (session) session->Link.Stop();
    if (simulator) simulator->Stop();
}

std::vector<std::string> SimFixture::LogLines() const {
    std::vector<std::string> lines;
    const std::string text = Log();
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        // Text after the last line break is left out: "a\r\nb" gives only "a".
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace lumenor::test
