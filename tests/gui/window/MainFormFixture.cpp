/*
 * Builds the main window for a test, replaces its message boxes with a recorder that answers with
 * answerYes, and can route its session to simulated meters. The form has to exist before a line
 * maker or run port is set on it.
 */
#include "MainFormFixture.h"

#include <QAbstractButton>

#include "support/ProgramFilesIn.h"
#include "support/RequestCodes.h"

namespace lumenor::test {

void MainFormFixture::MakeForm() {
    form = std::make_unique<TMainForm>(ProgramFilesIn(dir));
    form->Ui().Present = [this](const MessageBoxRequest& r) {
        boxes.push_back(r.Text.toStdString());
        boxDetails.push_back(r.Detail.toStdString());
        return answerYes;
    };
}

void MainFormFixture::Open(bool withMeter, int meterCount) {
    MakeForm();
    if (withMeter) {
        meters = std::make_unique<sim::MemorySimulator>(sim::LineOfMeters(sim::DefaultState(), meterCount));
        form->GetSession().Link.SetLineMaker(meters->LineMaker(MemoryPort));
        form->SetRunPort(MemoryPort);
        // A single meter needs no address; with several, the run is tied to the first one's serial
        // number.
        if (meterCount > 1) form->SetRunMeter(meters->Meter().State().SerialNumber);
    }
    form->show();
}

void MainFormFixture::UseMeters(std::unique_ptr<sim::MemorySimulator> fresh) {
    // The link gets the new line maker before the old simulator is destroyed by the assignment
    // below.
    form->GetSession().Link.SetLineMaker(fresh->LineMaker(MemoryPort));
    form->GetSession().Settings.PortPath = MemoryPort;
    meters = std::move(fresh);
}

void MainFormFixture::TearDown() {
    // Closing the form here, not in the destructor, means it goes while a derived fixture's
    // members and the recorded boxes still exist.
    form.reset();
}

void MainFormFixture::Click(const char* name) {
    auto* button = Find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

std::vector<int> MainFormFixture::RequestCodes() const { return RequestCodesOf(ReadFile(dir.File("lumenor.log"))); }

}  // namespace lumenor::test
