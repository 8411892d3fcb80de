// "Групповые запросы": its set-up, the checks before the port, and group commands that reach the
// simulated meters.
#include <QCheckBox>
#include <QComboBox>

#include "SimPageSupport.h"
#include "ViewPagesSupport.h"
#include "pages/Page9Group.h"

namespace lumenor::test {
namespace {

// Needs no simulated meter, as it looks only at the state before any command.
TEST(Page9Group, StartsWithNineThousandSixHundredAndNoChangeDateChosen) {
    PageHost host;
    auto* page = host.Add<TPage9Group>(QStringLiteral("Групповые запросы"));
    ASSERT_TRUE(host.Show());
    EXPECT_EQ(page->Combo9_1->currentText(), "9600 бод");
    // An index of -1 means nothing is chosen. No date is suggested, so a change date can only come
    // from the user.
    for (QComboBox* combo : {page->SumDayCombo9, page->SumMonthCombo9, page->SumHourCombo9, page->WinDayCombo9,
                             page->WinMonthCombo9, page->WinHourCombo9})
        EXPECT_EQ(combo->currentIndex(), -1) << combo->objectName().toStdString();
    // All 31 days are offered whatever the month, since the two are chosen separately.
    EXPECT_EQ(page->SumDayCombo9->count(), 31);
    // Hours start at 0, so here the index equals the hour, while a month's index is one less than
    // its number.
    EXPECT_EQ(page->SumHourCombo9->itemText(0), "0");
    EXPECT_EQ(page->WinMonthCombo9->itemText(11), "Декабрь");
    ExpectFitsWithoutClipping(page);
    ExpectNamedByCaption(page);
    EXPECT_EQ(TabOrder(page).join(","),
              "Edit9_6,Edit9_7,Edit9_8,WriteBtn9_5,Combo9_1,WriteBtn9_6,SumDayCombo9,SumMonthCombo9,SumHourCombo9,"
              "SumCB9,WinDayCombo9,WinMonthCombo9,WinHourCombo9,WinCB9,WriteBtn9_7,Edit9_1,Edit9_2,WriteBtn9_1,"
              "Edit9_3,Edit9_4,WriteBtn9_2,Edit9_5,WriteBtn9_3,WriteBtn9_4");
    EXPECT_TRUE(host.SaveShot("page9-group.png"));
}

}  // namespace
}  // namespace lumenor::test

namespace lumenor::test {
namespace {

// Each test calls Build itself before it touches the page or the session.
class Page9GroupOnMeters : public SimPageTest<TPage9Group> {
protected:
    // Fills Edit9_6 and the group password in Edit9_7, so that a command gets past the password
    // check to the part under test.
    void GroupFields() {
        Type("Edit9_6", "258");
        Type("Edit9_7", "11111111");
    }
};

TEST_F(Page9GroupOnMeters, EveryButtonWantsTheGroupPasswordBeforeThePort) {
    Build();
    // Keyboard focus, checked below, is only given within an active window.
    ASSERT_TRUE(ShowActive(*window));
    for (const char* button : {"WriteBtn9_1", "WriteBtn9_2", "WriteBtn9_3", "WriteBtn9_4", "WriteBtn9_5",
                               "WriteBtn9_6", "WriteBtn9_7"}) {
        SCOPED_TRACE(button);
        // Cleared for each button, so that exactly one box is expected every time.
        ui.Events.clear();
        Type("Edit9_6", "258");
        Type("Edit9_7", "");
        // Focus starts on another field, so finding it on Edit9_7 afterwards shows that the
        // handler moved it there.
        Find("Edit9_6")->setFocus();
        Click(button);
        EXPECT_EQ(ui.Boxes(), std::vector<std::string>{"error: Введите групповой пароль счетчика (уровень 1)"});
        EXPECT_EQ(QApplication::focusWidget(), Find("Edit9_7"));
        EXPECT_FALSE(PortOpened());
    }
}

TEST_F(Page9GroupOnMeters, ANewGroupAddressReachesTheMeter) {
    Build();
    GroupFields();
    Type("Edit9_5", "1000");
    Click("WriteBtn9_3");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(ui.Boxes().empty()) << ui.Boxes().front();
    // The simulator may take the address after the click has returned, so its state is polled for
    // up to 5000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return MeterState().GroupAddress == 1000; }, 5000));
    EXPECT_EQ(ui.Events.back(), "enable");
}

TEST_F(Page9GroupOnMeters, TheProgramTalksAtTheSpeedItSetTheMetersTo) {
    Build();
    GroupFields();
    // Index 1 is 4800. The session's speed must follow the command, or the program would go on at
    // the old one.
    page->Combo9_1->setCurrentIndex(1);
    Click("WriteBtn9_6");
    EXPECT_EQ(session->Settings.ComSpeed, 4800);
}

TEST_F(Page9GroupOnMeters, AnEnabledChangeNeedsItsDateAndAWinterHourAboveZero) {
    Build();
    GroupFields();
    // Only the summer change is switched on and its date is empty, so the box must name summer
    // time.
    page->SumCB9->setChecked(true);
    Click("WriteBtn9_7");
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{"error: Введите дату перехода на летнее время."});

    ui.Events.clear();
    // With summer off its empty date is no longer asked for, which leaves the winter check alone.
    page->SumCB9->setChecked(false);
    page->WinCB9->setChecked(true);
    // Index 26 is the 27th and month index 9 is October, so day and month are complete. Only hour
    // 0 is wrong, and it is refused with the same text as a missing date.
    page->WinDayCombo9->setCurrentIndex(26);
    page->WinMonthCombo9->setCurrentIndex(9);
    page->WinHourCombo9->setCurrentIndex(0);
    Click("WriteBtn9_7");
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{"error: Введите дату перехода на зимнее время."});
    // Covers both attempts: neither refusal came after the port had been opened.
    EXPECT_FALSE(PortOpened());
}

}  // namespace
}  // namespace lumenor::test
