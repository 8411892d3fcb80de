// The technological page's hidden boxes: hidden from the start, their fields filled, and their
// buttons working against the simulated meter.
#include <QGroupBox>

#include "SimPageSupport.h"
#include "controls/BeDateTime.h"
#include "pages/Page1TechnoBoxes.h"

namespace lumenor::test {
namespace {

class TechnoBoxesOnMeter : public SimPageTest<TTechnoBoxes> {};

TEST_F(TechnoBoxesOnMeter, AllBoxesHiddenAndTheirFieldsFilledFromTheTechnoRecord) {
    Build();
    page->UpdatePage();
    ASSERT_TRUE(ShowActive(*window));
    ASSERT_EQ(page->Groups.size(), 8u);
    for (QGroupBox* group : page->Groups) EXPECT_FALSE(group->isVisibleTo(window.get())) << group->title().toStdString();
    EXPECT_EQ(page->Edit1_1->text(), "0.00");
    EXPECT_EQ(page->Edit1_4->text(), "230");
    EXPECT_EQ(page->Edit1_5->text(), "1");
    EXPECT_EQ(page->Edit1_6->text(), "0.00");
    EXPECT_TRUE(page->BeDate1_1->Empty());
}

TEST_F(TechnoBoxesOnMeter, ProductionWriteGivesTheMeterItsNumberAndPreparesTheNext) {
    Build();
    auto* system = new QLineEdit(window.get());  // the setup page's field, elsewhere in the window
    system->setObjectName("Edit2_2");
    Type("Edit1_7", "123456");
    page->BeDate1_1->SetDate(1, 2, 2014);
    page->BeDate1_1->SetEmpty(false);
    ui.Answers = {true};
    session->AccessLevel = 2;  // the works' level
    Click("WriteBtn1_10");
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_NE(ui.Boxes()[0].find("Серийный номер: 123456"), std::string::npos);
    EXPECT_EQ(MeterState().SerialNumber, 123456u);
    EXPECT_EQ(page->Edit1_7->text(), "123457");
    EXPECT_EQ(system->text(), "3456");
    EXPECT_EQ(ui.Events.back(), "enable");
}

TEST_F(TechnoBoxesOnMeter, DeclinedWarningsOpenNoPort) {
    Build();
    Click("WriteBtn1_6");  // the recording interface declines
    Type("Edit1_7", "42");
    page->BeDate1_1->SetDate(1, 1, 2013);
    page->BeDate1_1->SetEmpty(false);
    Click("WriteBtn1_10");
    EXPECT_EQ(ui.Boxes().size(), 2u);
    EXPECT_FALSE(PortOpened());
}

}  // namespace
}  // namespace lumenor::test
