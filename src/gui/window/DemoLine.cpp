#include "window/DemoLine.h"

#include "window/MainForm.h"
#include "window/QtUserInterface.h"

namespace lumenor {

DemoLine::DemoLine() : simulator_(sim::LineOfMeters(sim::DefaultState(), Meters)) {}

void DemoLine::Attach(TMainForm& form) {
    form.GetSession().Link.SetLineMaker(simulator_.LineMaker(PortName));
    form.SetRunPort(PortName);
    form.SetRunMeter(simulator_.Meter(0).State().SerialNumber);
    form.setWindowTitle(form.windowTitle() + " — " + QString::fromStdString(Shown()));
    // The strip too, shorter so that it fits, until the first operation's steps take its place.
    form.Ui().Note("Демо-счетчики " + SerialNumbers());
}

std::string DemoLine::SerialNumbers() {
    std::string text;
    for (std::size_t k = 0; k < simulator_.Meters(); ++k)
        text += (k ? ", " : "") + std::to_string(simulator_.Meter(k).State().SerialNumber);
    return text;
}

std::string DemoLine::Told() { return "Simulated meters in memory, serial numbers " + SerialNumbers(); }

std::string DemoLine::Shown() { return "демонстрация: счетчики " + SerialNumbers() + " в памяти"; }

}  // namespace lumenor
