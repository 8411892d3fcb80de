#include "MainFormFixture.h"

#include <QAbstractButton>

#include "support/ProgramFilesIn.h"
#include "support/RequestCodes.h"

namespace lumenor::test {

void MainFormFixture::Open(bool withMeter, int meters) {
    form = std::make_unique<TMainForm>(ProgramFilesIn(dir));
    form->Ui().Present = [this](const MessageBoxRequest& r) {
        boxes.push_back(r.Text.toStdString());
        return answerYes;
    };
    if (withMeter) {
        simulator = std::make_unique<sim::PtySimulator>(sim::LineOfMeters(sim::DefaultState(), meters));
        std::string error;
        ASSERT_TRUE(simulator->Start(error)) << error;
        form->SetRunPort(simulator->DevicePath());
        if (meters > 1) form->SetRunMeter(simulator->Meter().State().SerialNumber);
    }
    form->show();
}

void MainFormFixture::TearDown() {
    form.reset();
    if (simulator) simulator->Stop();
}

void MainFormFixture::Click(const char* name) {
    auto* button = Find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

std::vector<int> MainFormFixture::RequestCodes() const { return RequestCodesOf(ReadFile(dir.File("lumenor.log"))); }

}  // namespace lumenor::test
