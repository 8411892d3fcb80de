#include "window/DemoLine.h"

#include "window/MainForm.h"

namespace lumenor {

DemoLine::DemoLine() : simulator_(sim::LineOfMeters(sim::DefaultState(), Meters)) {}

void DemoLine::Attach(TMainForm& form) {
    form.GetSession().Link.SetLineMaker(simulator_.LineMaker(PortName));
    form.SetRunPort(PortName);
    form.SetRunMeter(simulator_.Meter(0).State().SerialNumber);
}

std::string DemoLine::Told() {
    std::string text = "Simulated meters in memory, serial numbers";
    for (std::size_t k = 0; k < simulator_.Meters(); ++k)
        text += (k ? ", " : " ") + std::to_string(simulator_.Meter(k).State().SerialNumber);
    return text;
}

}  // namespace lumenor
