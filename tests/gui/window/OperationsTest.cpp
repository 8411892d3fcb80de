// Operations from the window against the simulated meter: the reads of pages 3 and 4, a refused
// password, "Прервать", an invalid address field and a port that does not open.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "MainFormFixture.h"
#include "app/Session.h"
#include "controls/BeListView.h"
#include "dialogs/WaitDialog.h"
#include "meter/Meter.h"
#include "meter/Password.h"
#include "window/StatusStrip.h"

namespace lumenor::test {
namespace {


// Starts whole operations from the form's controls and checks what they leave behind: fields,
// message boxes, the status strip, the session and the request codes that were sent. A test opens
// the form either with a simulated meter or without one, and in the second case may attach its own
// meter with a planted fault or point the session at a bad port. Click returns after the operation
// has ended, so results can be checked right away; anything that must happen during it runs from a
// timer. Several tests also check that the window is enabled again and the port closed.
class OperationsTest : public MainFormFixture {
protected:
    // The visible control the accessibility interface names so, under the window.
    static QAccessibleInterface* FindAccessible(QAccessibleInterface* node, const QString& name, QAccessible::Role role) {
        // A child without an interface comes back as null, which ends that branch of the search.
        if (!node) return nullptr;
        // The role tells a button from a label with the same name. A hidden node is not returned,
        // but its children are still searched, depth first.
        if (node->role() == role && node->text(QAccessible::Name) == name && !node->state().invisible) return node;
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* found = FindAccessible(node->child(i), name, role)) return found;
        return nullptr;
    }
};

TEST_F(OperationsTest, ReadButtonFoundByItsCaptionFillsPageThree) {
    Open();
    QAccessibleInterface* button =
        FindAccessible(QAccessible::queryAccessibleInterface(form.get()), "Считать данные", QAccessible::Button);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->actionInterface(), nullptr);
    // The accessible press clicks the button as the screen reader's user would: a moment later.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press returns before the read is done, so this keeps processing events until the field
    // is filled, for 10 seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Find<QLineEdit>("Edit3_1")->text().isEmpty(); }, 10000));

    // The text after << is evaluated only when the check fails, and then boxes has a first
    // element.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(Find<QLineEdit>("Edit3_1")->text(), "3141592");
    EXPECT_FALSE(Find<QLineEdit>("Edit3_12")->text().isEmpty());
    EXPECT_FALSE(Find<QLineEdit>("Edit3_13_1")->text().isEmpty());
    EXPECT_TRUE(Find<QLabel>("Label20")->text().endsWith(" бод"));
    EXPECT_GT(Find<TBeListView>("ListView3")->RowCount(), 0);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(form->Ui().WaitDialog().isVisible());
    EXPECT_EQ(form->Status->MessageLabel->text(), "");
    EXPECT_FALSE(form->GetSession().Link.IsOpen());
}

TEST_F(OperationsTest, ReadOfPageFourFillsTheGridAndState) {
    Open();
    // Tab indexes start at 0, so 3 is page four.
    form->PageControl->setCurrentIndex(3);
    Click("ReadBtn4");
    EXPECT_TRUE(boxes.empty());
    auto* grid = Find<QTableWidget>("StringGrid4");
    EXPECT_EQ(grid->item(0, 1)->text().size(), 10) << "DD.MM.YYYY";
    EXPECT_FALSE(grid->item(3, 1)->text().isEmpty()) << "tariff 1";
    EXPECT_FALSE(Find<QLineEdit>("Edit4_1")->text().isEmpty());
    // The exact order counts: the meter is checked and opened before the three reads, and closed
    // last.
    EXPECT_EQ(RequestCodes(), (std::vector<int>{Cmd::CheckCounter, Cmd::OpenCounter, Cmd::ReadCounterDateTime,
                                                Cmd::ReadCounterReadings, Cmd::ReadCounterState, Cmd::CloseCounter}));
}

TEST_F(OperationsTest, StateCheckBoxesIgnoreClicks) {
    Open();
    Click("ReadBtn3");
    auto* box = Find<QCheckBox>("CB3_9");
    // The state comes from the meter's data, so the test compares it with the value before the
    // click and not with a fixed one.
    const bool before = box->isChecked();
    box->click();
    EXPECT_EQ(box->isChecked(), before);
}

TEST_F(OperationsTest, RefusedPasswordSaysSoAndClosesThePort) {
    Open();
    // Eight '0' characters, not zero bytes; the meter refuses them.
    form->GetSession().Password = Password8{'0', '0', '0', '0', '0', '0', '0', '0'};
    Click("ReadBtn3");
    EXPECT_EQ(boxes, std::vector<std::string>{NoAccessMessage});
    EXPECT_EQ(Find<QLineEdit>("Edit3_1")->text(), "");
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(form->GetSession().Link.IsOpen());
}

// Also: the window cannot be closed under a running operation.
TEST_F(OperationsTest, CancelEndsTheStepWithoutAnotherTry) {
    Open(false);
    UseMeters(std::make_unique<sim::MemorySimulator>());
    // The fault is planted before the first click, so the check and open steps succeed and only
    // the reading of the identifiers hangs.
    meters->Meter().AddFault(Cmd::ReadCounterIds, 0, sim::Fault{sim::FaultKind::Silent});
    form->GetSession().Settings.MaxTimeout = 60000;  // only the button can end this wait

    TWaitDialog& wait = form->Ui().WaitDialog();
    // closedDuring starts as true so that the test fails if the timer never gets to try closing
    // the window.
    bool pressed = false, windowWasDisabled = false, closedDuring = true;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Waits for the caption of the silent step; pressing earlier would cancel a step that
        // still gets its answer.
        if (pressed || !wait.isVisible() || wait.Label1->text() != "Считать идентификаторы счетчика...") return;
        windowWasDisabled = !form->isEnabled();
        closedDuring = form->close();
        // Set before the click, so that a later tick can't press the button a second time.
        pressed = true;
        EXPECT_TRUE(wait.CancelBtn->isEnabled());
        wait.CancelBtn->click();
    });
    watcher.start(5);
    Click("ReadBtn3");

    EXPECT_TRUE(pressed);
    EXPECT_TRUE(windowWasDisabled);
    EXPECT_FALSE(closedDuring);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(wait.Label2->text(), "Попытка 1");
    EXPECT_TRUE(boxes.empty()) << "the first of five tries is silent";
    // The cancelled request appears once and is the last: no retry follows it, and no close
    // command either.
    EXPECT_EQ(RequestCodes(), (std::vector<int>{Cmd::CheckCounter, Cmd::OpenCounter, Cmd::ReadCounterIds}));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(wait.isVisible());
}

TEST_F(OperationsTest, InvalidAddressFieldOpensNoPort) {
    Open();
    Click("ModeBtn1_2");
    // The largest value of an unsigned 32-bit number: it would fit the type, yet the field has to
    // refuse it, before a port is opened.
    Find<QLineEdit>("Edit1_8")->setText("4294967295");
    Click("ReadBtn3");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Серийный номер"), std::string::npos) << boxes[0];
    EXPECT_TRUE(RequestCodes().empty());
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(OperationsTest, SerialNumberModeAddressesTheTypedNumber) {
    Open();
    Click("ModeBtn1_2");
    Find<QLineEdit>("Edit1_8")->setText("3141592");
    Click("ReadBtn3");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // The typed text must reach the session as a number; it is the serial number that the
    // simulated meter reports on page three.
    EXPECT_EQ(form->GetSession().Settings.MainSerialNumber, 3141592u);
    EXPECT_EQ(Find<QLineEdit>("Edit3_1")->text(), "3141592");
}

// The strip is cut at the window's width; the box itself carries the whole reason.
TEST_F(OperationsTest, PortErrorBoxCarriesTheReasonBeneath) {
    Open(false);
    form->GetSession().Settings.PortPath = dir.File("no-such-port");
    Click("ReadBtn3");
    ASSERT_EQ(boxDetails.size(), 1u);
    // The reason after the path depends on the system, so only the start is fixed; the next check
    // ties the whole text to the status strip.
    EXPECT_EQ(boxDetails[0].rfind(dir.File("no-such-port") + ": ", 0), 0u) << boxDetails[0];
    EXPECT_EQ(QString::fromStdString(boxDetails[0]), form->Status->MessageLabel->text());
}

TEST_F(OperationsTest, PortThatDoesNotOpenIsNamedWithItsReason) {
    Open(false);
    form->GetSession().Settings.PortPath = dir.File("no-such-port");
    Click("ReadBtn3");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Ошибка инициализации порта " + dir.File("no-such-port"));
    EXPECT_TRUE(form->Status->MessageLabel->text().startsWith(QString::fromStdString(dir.File("no-such-port"))))
        << form->Status->MessageLabel->text().toStdString();
    EXPECT_TRUE(form->isEnabled());

    // The reason stays until an operation opens a port.
    UseMeters(std::make_unique<sim::MemorySimulator>());
    // The same form now reads from a working meter. The box count stays at 1, which means that no
    // new box appeared, and both the message and its tooltip are cleared.
    Click("ReadBtn3");
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(form->Status->MessageLabel->text(), "");
    EXPECT_EQ(form->Status->MessageLabel->toolTip(), "");
}

// A speed sent to every meter on the line is the program's speed from then on: the status strip
// shows it at once.
TEST_F(OperationsTest, GroupSpeedChangeShowsInTheStatusStrip) {
    Open();
    form->PageControl->setCurrentIndex(7);
    Find<QLineEdit>("Edit9_6")->setText("258");
    Find<QLineEdit>("Edit9_7")->setText("11111111");
    Find<QComboBox>("Combo9_1")->setCurrentIndex(1);
    // Makes sure that the strip does not show 4800 beforehand, or the check after the write would
    // pass without any change.
    ASSERT_NE(form->Status->SpeedCombo->currentText(), "4800 бит/с");
    Click("WriteBtn9_6");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(form->GetSession().Settings.ComSpeed, 4800);
    EXPECT_EQ(form->Status->SpeedCombo->currentText(), "4800 бит/с");
}

TEST_F(OperationsTest, NoPortChosenDoesNothingVisible) {
    Open(false);
    form->Status->ComCombo->setCurrentIndex(0);
    // Setting the index from code does not emit activated, which Qt sends only for a user's
    // choice, so the signal is raised by hand.
    emit form->Status->ComCombo->activated(0);
    Click("ReadBtn3");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(RequestCodes().empty());
}

// The program's own confirmation dialogs (the erase warning, the one-time serial number) open
// from the window's user interface; declining one sends nothing.
TEST_F(OperationsTest, ConfirmationsOpenTheirDialogAndCanBeDeclined) {
    Open();
    for (const auto kind : {UserInterface::Confirmation::EraseMemory, UserInterface::Confirmation::SerialNumber}) {
        QString shown;
        // Queued before Confirm blocks, so it runs in the dialog's own event loop. If no dialog is
        // active, shown stays empty and the check below fails.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            shown = dialog->metaObject()->className();
            // Closing the dialog counts as declining, so Confirm has to return false.
            dialog->close();
        });
        EXPECT_FALSE(form->Ui().Confirm(kind, "Записать?"));
        EXPECT_FALSE(shown.isEmpty()) << "a modal dialog was shown";
    }
    EXPECT_TRUE(RequestCodes().empty());
}

}  // namespace
}  // namespace lumenor::test
