// The window as it starts and closes: caption, size, pages, menu, status strip, settings file,
// addressing mode and password dialog.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "MainFormFixture.h"
#include "controls/BeListView.h"
#include "dialogs/PasswordDlg.h"
#include "meter/Password.h"
#include "pages/Page1Techno.h"
#include "window/StatusStrip.h"

namespace lumenor::test {
namespace {

class MainFormTest : public MainFormFixture {};

TEST_F(MainFormTest, StartsWithCaptionSizeAndPagesInOrder) {
    Open(false);
    EXPECT_EQ(form->windowTitle(), "Lumenor");
    EXPECT_EQ(form->size(), QSize(904, 546));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    const QStringList captions = {"Технологические операции", "Настройка", "Текущие параметры",
                                  "Текущие показания",        "Тарифное расписание", "Архивные данные",
                                  "Журнал событий",           "Групповые запросы"};
    ASSERT_EQ(form->PageControl->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(form->PageControl->tabText(i), captions[i]);
        EXPECT_EQ(form->PageControl->widget(i)->accessibleName(), captions[i]);
        EXPECT_EQ(form->PageControl->tabBar()->accessibleTabName(i), captions[i]) << "the tab speaks its caption";
    }
    // Index 2 is the third caption, "Текущие параметры".
    EXPECT_EQ(form->PageControl->currentIndex(), 2) << "the first activation shows the parameters page";
}

TEST_F(MainFormTest, MenuHoldsItsEntriesWithTheTemplateOnesOfFileHidden) {
    Open(false);
    QStringList top;
    // The menu bar's actions come in display order, so the comparison below fixes both the entries
    // and their order.
    for (QAction* a : form->menuBar()->actions()) top << a->text();
    EXPECT_EQ(top, QStringList({"Файл", "Сохранить как текст", "Открыть шаблон", "Сохранить шаблон",
                                "Пароль счетчика", "Сервис", "Помощь"}));
    EXPECT_EQ(form->Menu.N4->text(), "Выход");
    EXPECT_TRUE(form->Menu.N4->isVisible());
    // The template commands are reached from the menu bar itself, as the list above shows; their
    // twins under "Файл" stay hidden.
    EXPECT_FALSE(form->Menu.FileOpenTemplate->isVisible());
    EXPECT_FALSE(form->Menu.FileSaveTemplate->isVisible());
    EXPECT_EQ(form->Menu.N3->text(), "О программе...");
    EXPECT_EQ(form->Menu.MonitorItem->text(), "Монитор обмена");
}

TEST_F(MainFormTest, StatusStripAndPagesShowStartValues) {
    Open(false);
    TStatusStrip& status = *form->Status;
    // "Нет" and then COM1 to COM10 make 11 entries, so an entry's index equals its port number;
    // the port tests below rely on this.
    ASSERT_EQ(status.ComCombo->count(), 11);
    EXPECT_EQ(status.ComCombo->itemText(0), "Нет");
    EXPECT_EQ(status.ComCombo->itemText(10), "COM10");
    EXPECT_EQ(status.ComCombo->currentText(), "COM1") << "no settings file: port 1";
    EXPECT_FALSE(status.ComCombo->itemData(3, Qt::ToolTipRole).toString().isEmpty()) << "each entry names its device";
    EXPECT_EQ(status.SpeedCombo->currentText(), "9600 бит/с");
    EXPECT_EQ(status.AccessLabel->text(), " Уровень доступа: 1");
    EXPECT_EQ(status.MessageLabel->text(), "");

    EXPECT_EQ(Find<QLabel>("Label20")->text(), "Скорость RS-485: ");
    EXPECT_EQ(Find<QLineEdit>("Edit3_1")->text(), "");
    EXPECT_FALSE(Find<QCheckBox>("CB3_1")->isVisibleTo(form.get()));
    auto* dates = Find<TBeListView>("ListView3");
    EXPECT_EQ(dates->Header().Items.size(), 3u);
    EXPECT_EQ(dates->RowCount(), 0);
    EXPECT_EQ(Find<QTableWidget>("StringGrid4")->item(0, 0)->text(), "Дата");
    EXPECT_EQ(Find<QLineEdit>("Edit4_1")->text(), "");
    EXPECT_FALSE(Find<QLineEdit>("Edit4_3")->isVisibleTo(form.get()));
}

TEST_F(MainFormTest, TechnologicalPageShowsOnlyTheModeBox) {
    Open(false);
    form->PageControl->setCurrentIndex(0);
    QStringList shown;
    // isVisibleTo asks whether the box would show if the page did, so the result depends on the
    // boxes and not on the window being on screen.
    for (QGroupBox* box : form->Page1->findChildren<QGroupBox*>())
        if (box->isVisibleTo(form->Page1)) shown << box->title();
    EXPECT_EQ(shown, QStringList({" Режим работы"}));
    EXPECT_TRUE(Find<QToolButton>("ModeBtn1_1")->isChecked());
    EXPECT_FALSE(Find<QLineEdit>("Edit1_8")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("Edit1_9")->isEnabled());
}

TEST_F(MainFormTest, ModeButtonsEnableTheirAddressField) {
    Open(false);
    // The number is set before the mode button is pressed, because the press is what brings it
    // into the field. 4294967294 does not fit a signed 32-bit integer: it would show as -2 if the
    // conversion went through one.
    form->GetSession().Settings.MainSerialNumber = 4294967294u;
    form->PageControl->setCurrentIndex(0);
    Click("ModeBtn1_2");
    auto* serial = Find<QLineEdit>("Edit1_8");
    EXPECT_EQ(form->GetSession().Settings.MainMode, AddressingMode::SerialNumber);
    EXPECT_TRUE(serial->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("Edit1_9")->isEnabled());
    EXPECT_EQ(serial->text(), "4294967294");
    // The number typed next replaces the old one instead of extending it to another meter's.
    QTest::keyClicks(serial, "123");
    // Had the typed digits been appended, the field would hold 4294967294123.
    EXPECT_EQ(serial->text(), "123");
    Click("ModeBtn1_3");
    EXPECT_EQ(form->GetSession().Settings.MainMode, AddressingMode::SystemNumber);
    EXPECT_FALSE(serial->isEnabled());
    EXPECT_EQ(serial->text(), "123") << "a disabled field keeps its text";
    auto* system = Find<QLineEdit>("Edit1_9");
    EXPECT_TRUE(system->isEnabled());
    QTest::keyClicks(system, "77");
    EXPECT_EQ(system->text(), "77");
}

TEST_F(MainFormTest, SettingsFileIsReadAtActivation) {
    // The file has to be there before Open, which shows the form and so triggers the reading. The
    // values cover three cases: COM=15 is kept in the settings although the list ends at 10,
    // MainMode=2 counts from zero and so means the third button, and MaxTries=0 is raised to 1 so
    // that a command is tried at least once.
    WriteFile(IniFile(),
              "[Settings]\r\nCOM=15\r\nComSpeed=4800\r\nMainMode=2\r\nMainSystemNumber=1234\r\nMaxTries=0\r\n");
    Open(false);
    const AppSettings& st = form->GetSession().Settings;
    EXPECT_EQ(st.ComPort, 15);
    EXPECT_EQ(form->Status->ComCombo->currentText(), "COM1") << "a port the list cannot show leaves it as it was";
    EXPECT_EQ(form->Status->SpeedCombo->currentText(), "4800 бит/с");
    EXPECT_EQ(st.MaxTries, 1);
    EXPECT_TRUE(Find<QToolButton>("ModeBtn1_3")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("Edit1_9")->text(), "1234");
}

// Modes 0 to 2 have a button each. A 3 in the file must not fall back to the first button, which
// would show a mode that is not the one set.
TEST_F(MainFormTest, UnknownModeShowsNoButtonPressed) {
    WriteFile(IniFile(), "[Settings]\r\nMainMode=3\r\n");
    Open(false);
    for (const char* name : {"ModeBtn1_1", "ModeBtn1_2", "ModeBtn1_3"})
        EXPECT_FALSE(Find<QToolButton>(name)->isChecked()) << name;
}

TEST_F(MainFormTest, ClosingSavesTheSettingsButNotThePortOfTheRun) {
    // COM=4 differs from the run's port, so the saved file shows which of the two was written. The
    // [Other] section checks that saving updates the file in place and does not rewrite it from
    // the known settings alone.
    WriteFile(IniFile(), "[Settings]\r\nCOM=4\r\n[Other]\r\nKeep=1\r\n");
    Open(true);  // the run's port is the simulated meters' one
    form->Status->SpeedCombo->setCurrentIndex(0);
    // Qt emits activated only when a person picks an entry, not on setCurrentIndex, so the test
    // emits it by hand; without it the window would not learn of the new speed.
    emit form->Status->SpeedCombo->activated(0);
    EXPECT_EQ(form->Status->ComCombo->placeholderText(), QString::fromUtf8(MemoryPort));
    EXPECT_TRUE(form->close());
    const std::string ini = ReadFile(IniFile());
    EXPECT_NE(ini.find("COM=4"), std::string::npos) << ini;
    EXPECT_NE(ini.find("ComSpeed=2400"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Keep=1"), std::string::npos) << ini;
    // A serial number that was not set is written as an empty value, not as 0.
    EXPECT_NE(ini.find("MainSerialNumber=\r\n"), std::string::npos) << ini;
}

TEST_F(MainFormTest, ChoosingAPortInTheListReplacesTheRunPort) {
    Open(true);
    form->Status->ComCombo->setCurrentIndex(3);
    emit form->Status->ComCombo->activated(3);
    EXPECT_EQ(form->GetSession().Settings.ComPort, 3);
    // The run's port lives in PortPath, apart from ComPort. Picking from the list empties it, so
    // the numbered port counts again and is the one saved on closing.
    EXPECT_TRUE(form->GetSession().Settings.PortPath.empty());
    form->close();
    EXPECT_NE(ReadFile(IniFile()).find("COM=3"), std::string::npos);
}

// Fills the password dialog once it is open and presses one of its buttons.
void AnswerPasswordDialog(TPasswordDlg* dlg, const QString& text, bool level2, const char* button) {
    QTimer::singleShot(0, dlg, [=] {
        // If the dialog did not open, nothing is pressed and the test's own checks fail.
        if (!dlg->isVisible()) return;
        dlg->PassEdit->setText(text);
        if (level2) dlg->Level2->click();
        dlg->findChild<QPushButton*>(button)->click();
    });
}

TEST_F(MainFormTest, PasswordDialogSetsLevelAndPassword) {
    Open(false);
    AnswerPasswordDialog(form->PasswordDlg, "1234567890", true, "OkBtn");
    form->Menu.N5->trigger();
    EXPECT_EQ(form->Status->AccessLabel->text(), " Уровень доступа: 2");
    EXPECT_EQ(form->GetSession().AccessLevel, 2);
    // Ten characters were typed and the password holds eight, so "1234567890" is cut to
    // "12345678".
    const Password8 expected = {'1', '2', '3', '4', '5', '6', '7', '8'};
    EXPECT_EQ(form->GetSession().Password, expected);
    EXPECT_EQ(form->PasswordDlg->windowTitle(), "Введите пароль счетчика");
    EXPECT_EQ(form->PasswordDlg->PassEdit->echoMode(), QLineEdit::Password);

    // The level stays chosen; "Отмена" changes nothing.
    AnswerPasswordDialog(form->PasswordDlg, "abc", false, "CancelBtn");
    form->Menu.N5->trigger();
    EXPECT_EQ(form->GetSession().Password, expected);
    EXPECT_TRUE(form->PasswordDlg->Level2->isChecked());
}

TEST_F(MainFormTest, EveryPasswordFieldShowsAStarPerCharacter) {
    Open(false);
    QStringList names;
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        if (edit->echoMode() != QLineEdit::Password) continue;
        names << edit->objectName();
        edit->setText("ab1");
        // The mask character normally comes from the widget style, and many styles draw a dot.
        // displayText gives what is painted, so "ab1" must come out as three stars.
        EXPECT_EQ(edit->displayText(), "***") << edit->objectName().toStdString();
    }
    // The meter password's dialog and the personal and group passwords of both pages.
    EXPECT_TRUE(names.contains("PassEdit"));
    EXPECT_TRUE(names.contains("Edit9_7"));
    // The lower bound keeps the loop from passing simply because it found few or no password
    // fields.
    EXPECT_GE(names.size(), 7) << names.join(' ').toStdString();
}

TEST_F(MainFormTest, PasswordWithCharactersAByteCannotHoldIsRefused) {
    Open(false);
    const Password8 before = form->GetSession().Password;
    AnswerPasswordDialog(form->PasswordDlg, "пароль", false, "OkBtn");
    // After the refusal the dialog opens again: leave it with "Отмена".
    form->Ui().Present = [this](const MessageBoxRequest& r) {
        boxes.push_back(r.Text.toStdString());
        AnswerPasswordDialog(form->PasswordDlg, "", false, "CancelBtn");
        return false;
    };
    form->Menu.N5->trigger();
    // Exactly one box shows that leaving by "Отмена" raises no second complaint. The assertion
    // also guards the access to boxes[0] below.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], PasswordCharsetMessage);
    EXPECT_EQ(form->GetSession().Password, before);
}

}  // namespace
}  // namespace lumenor::test
