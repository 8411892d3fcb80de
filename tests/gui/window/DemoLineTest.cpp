// The demonstration's line: the window reads page 3 from the meters in memory, with no
// pseudo-terminal behind it, and its first meter is the one addressed.
#include <QLabel>
#include <QLineEdit>

#include "MainFormFixture.h"
#include "window/DemoLine.h"
#include "window/StatusStrip.h"

namespace lumenor::test {
namespace {

class DemoLineTest : public MainFormFixture {
protected:
    DemoLine demo;  // outlives the form: TearDown closes it first
};

TEST_F(DemoLineTest, ReadOfPageThreeComesFromTheFirstMeterInMemory) {
    MakeForm();
    demo.Attach(*form);
    form->show();
    Click("ReadBtn3");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const std::uint32_t first = demo.Simulator().Meter(0).State().SerialNumber;
    EXPECT_EQ(Find<QLineEdit>("Edit3_1")->text(), QString::number(first));
    EXPECT_FALSE(Find<QLineEdit>("Edit3_12")->text().isEmpty());
    EXPECT_GT(demo.Simulator().Counts().Answers, 0u);
    EXPECT_EQ(form->Status->ComCombo->placeholderText(), DemoLine::PortName);
    EXPECT_EQ(demo.Told(), "Simulated meters in memory, serial numbers " + std::to_string(first) + ", " +
                               std::to_string(first + 1) + ", " + std::to_string(first + 2));
}

// Started from the desktop's menu there is no standard output: the title names the meters, and
// the status strip until an operation runs.
TEST_F(DemoLineTest, TitleAndStripNameTheDemonstrationAndItsMeters) {
    MakeForm();
    demo.Attach(*form);
    const std::uint32_t first = demo.Simulator().Meter(0).State().SerialNumber;
    const std::string meters =
        "счетчики " + std::to_string(first) + ", " + std::to_string(first + 1) + ", " + std::to_string(first + 2);
    EXPECT_EQ(form->windowTitle().toStdString(), "Lumenor — демонстрация: " + meters + " в памяти");
    EXPECT_EQ(form->Status->MessageLabel->text().toStdString(), "Демо-" + meters);
}

}  // namespace
}  // namespace lumenor::test
