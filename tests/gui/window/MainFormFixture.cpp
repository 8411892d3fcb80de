#include "MainFormFixture.h"

#include <QAbstractButton>
#include <sstream>

namespace lumenor::test {

void MainFormFixture::Open(bool withMeter) {
    ProgramFiles files;
    files.MainPath = dir.Path().string() + "/";
    files.MainName = "lumenor";
    files.IniName = dir.File("lumenor.ini");
    files.LogName = dir.File("lumenor.log");
    files.TemplateName = dir.File("lumenor.dat");
    form = std::make_unique<TMainForm>(files);
    form->Ui().Present = [this](const MessageBoxRequest& r) {
        boxes.push_back(r.Text.toStdString());
        return answerYes;
    };
    if (withMeter) {
        simulator = std::make_unique<sim::PtySimulator>();
        std::string error;
        ASSERT_TRUE(simulator->Start(error)) << error;
        form->SetRunPort(simulator->DevicePath());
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

std::vector<int> MainFormFixture::RequestCodes() const {
    std::vector<int> codes;
    std::istringstream log(ReadFile(dir.File("lumenor.log")));
    for (std::string line; std::getline(log, line);) {
        const auto at = line.find("\tЗапрос:\t");
        if (at == std::string::npos) continue;
        std::istringstream bytes(line.substr(at + std::string("\tЗапрос:\t").size()));
        std::string hex;
        for (int i = 0; i <= 6 && bytes >> hex; ++i)
            if (i == 6) codes.push_back(std::stoi(hex, nullptr, 16));
    }
    return codes;
}

}  // namespace lumenor::test
