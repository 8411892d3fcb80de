// The summer/winter dates dialog and the two confirmation dialogs.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "../controls/WidgetSupport.h"
#include "dialogs/Confirmations.h"
#include "dialogs/SaveSerNumManDTDlg.h"
#include "dialogs/WarningDlg.h"
#include "dialogs/WinSumDatesDlg.h"

namespace lumenor {
namespace {

// Values travel through plain fields: show() loads them into the controls and an accepted OK
// writes the choices back, so the fields are set before show() and read only after the click.
TEST(WinSumDatesDlg, ShowsAnEntryAndStoresWhatIsChosen) {
    TWinSumDatesDlg dlg;
    dlg.bNewItem = false;
    dlg.Year = 2025, dlg.SumDay = 31, dlg.SumMonth = 3, dlg.SumHour = 0, dlg.SumEnabled = true;
    dlg.WinDay = 27, dlg.WinMonth = 10, dlg.WinHour = 3, dlg.WinEnabled = false;
    dlg.show();
    EXPECT_EQ(dlg.YearCombo->currentText(), "2025");
    EXPECT_EQ(dlg.SumMonthCombo->currentText(), "Март");
    // The hour list starts at 1, so a stored 0 has no entry of its own. It falls on the first one
    // and comes back from OK as 1.
    EXPECT_EQ(dlg.SumHourCombo->currentText(), "1") << "the hour 0 shows as 1";
    EXPECT_TRUE(dlg.SumCB->isChecked());
    EXPECT_FALSE(dlg.WinCB->isChecked());
    // Combo indexes count from 0 and hours from 1, so index 22 is hour 23.
    dlg.WinHourCombo->setCurrentIndex(22);
    dlg.OkBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.SumHour, 1);
    EXPECT_EQ(dlg.WinHour, 23);
    EXPECT_EQ(dlg.WinMonth, 10);
    EXPECT_EQ(dlg.Year, 2025);

    // The fields still hold 2025, the 27th and an enabled summer entry. With bNewItem set, show()
    // must pass over them and present the defaults instead.
    dlg.bNewItem = true;
    dlg.show();
    EXPECT_EQ(dlg.YearCombo->currentText(), "2012");
    EXPECT_EQ(dlg.WinDayCombo->currentText(), "1");
    EXPECT_FALSE(dlg.SumCB->isChecked());
    EXPECT_EQ(dlg.size(), QSize(316, 287));
}

// Answers the modal dialog that ShowConfirmation opens, after looking at it.
template <typename Dialog>
void AnswerNextDialog(const std::function<QPushButton*(Dialog&)>& inspectAndChoose) {
    // The timer fires only when an event loop runs, so it has to be set before ShowConfirmation,
    // whose modal loop then runs it. The function is captured by copy because this call has
    // returned by then.
    QTimer::singleShot(0, [inspectAndChoose] {
        // The cast gives null for any other dialog class, so the check below also proves which
        // dialog was opened.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        inspectAndChoose(*dialog)->click();
    });
}

TEST(Confirmations, EraseWarningDefaultsToCancel) {
    AnswerNextDialog<TWarningDlg>([](TWarningDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Предупреждение");
        EXPECT_EQ(d.TextLabel->text(), "Все данные во внешнем ПЗУ будут стерты.");
        EXPECT_TRUE(d.TextLabel->font().bold());
        // Enter goes to the default button and Space to the focused one, so both have to be the
        // choice that erases nothing.
        EXPECT_TRUE(d.CancelBtn->isDefault());
        EXPECT_EQ(d.focusWidget(), d.CancelBtn);
        return d.EraseBtn;
    });
    EXPECT_TRUE(ShowConfirmation(UserInterface::Confirmation::EraseMemory, "Все данные во внешнем ПЗУ будут стерты.",
                                 nullptr));
}

TEST(Confirmations, SerialNumberDialogShowsFourLinesWithTheWarningInRed) {
    AnswerNextDialog<TSaveSerNumManDTDlg>([](TSaveSerNumManDTDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Записать серийный номер и дату производства");
        EXPECT_EQ(d.Lines.size(), 4);
        EXPECT_EQ(d.Lines[0]->text(), "Серийный номер: 42");
        EXPECT_EQ(d.Lines[2]->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_EQ(d.Lines[1]->font().pointSize(), 16);
        EXPECT_TRUE(d.YesBtn->isDefault());
        EXPECT_EQ(d.focusWidget(), d.YesBtn);
        return d.NoBtn;
    });
    // Each "\r\n" starts a new label, which makes four. Lines[2] is the one-time warning, hence
    // the red check above. Clicking NoBtn must give false although YesBtn is the default.
    EXPECT_FALSE(ShowConfirmation(UserInterface::Confirmation::SerialNumber,
                                  "Серийный номер: 42\r\nДата производства: 01.01.2013\r\n"
                                  "Запись может быть выполнена только один раз!\r\nЗаписать?",
                                  nullptr));
}

}  // namespace
}  // namespace lumenor
