// The holiday date dialog and the zone dialog: what they show on opening, what "Ввод" stores, and
// how they look.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "Page5Support.h"
#include "ViewPagesSupport.h"
#include "gui/TestOutput.h"

namespace lumenor::test {
namespace {

QString Shot(const char* name) { return TestOutputFile(name); }

TEST(TariffEditDlg, ShowsTheDateAndStoresTheChosenEntries) {
    TTariffEditDlg dlg;
    EXPECT_EQ(dlg.size(), QSize(317, 157));
    EXPECT_EQ(dlg.DayCombo->count(), 31);
    EXPECT_EQ(dlg.DayCombo->maxVisibleItems(), 28);
    EXPECT_EQ(dlg.MonthCombo->itemText(11), "Декабрь");
    dlg.bNewItem = false;
    dlg.Day = 31, dlg.Month = 2;  // any day of any month may be chosen
    ASSERT_TRUE(ShowActive(dlg));
    EXPECT_EQ(dlg.DayCombo->currentText(), "31");
    EXPECT_EQ(dlg.MonthCombo->currentText(), "Февраль");
    // These three belong to the dialog class but stay hidden here. The casts give the braced list
    // one element type.
    for (QWidget* hidden : {static_cast<QWidget*>(dlg.YearCombo), static_cast<QWidget*>(dlg.SaCB),
                            static_cast<QWidget*>(dlg.SuCB)})
        EXPECT_FALSE(hidden->isVisible()) << NameOf(hidden).toStdString();
    EXPECT_TRUE(dlg.OkBtn->isDefault());
    ExpectNamedByCaption(&dlg);
    EXPECT_TRUE(dlg.grab().save(Shot("page5-date-dialog.png")));

    // Combo indexes start at 0 and months at 1, so index 4 is stored as 5.
    dlg.MonthCombo->setCurrentIndex(4);
    dlg.OkBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Day, 31);
    EXPECT_EQ(dlg.Month, 5);

    // A new item opens at 1 January and ignores the 31 May held in the fields; cancelling must
    // leave Month at 5.
    dlg.bNewItem = true;
    dlg.show();
    EXPECT_EQ(dlg.DayCombo->currentText(), "1");
    EXPECT_EQ(dlg.MonthCombo->currentText(), "Январь");
    dlg.CancelBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.Month, 5);
}

TEST(ZoneEditDlg, PressesTheZonesButtonsAndStoresThePressedOnes) {
    TZoneEditDlg dlg;
    EXPECT_EQ(dlg.size(), QSize(500, 343));
    // Button ids are the values themselves, such as 7 for "07" and 30 for the half hour, so
    // checkedId can be compared with the fields.
    EXPECT_EQ(dlg.HourButtons->buttons().size(), 24);
    EXPECT_EQ(dlg.MinButtons->buttons().size(), 2);
    EXPECT_EQ(dlg.TarifButtons->buttons().size(), 8);
    EXPECT_EQ(dlg.HourButtons->button(7)->text(), "07");
    EXPECT_EQ(dlg.TarifButtons->button(8)->text(), "8");
    dlg.bNewItem = false;
    // The dialog has minute buttons for 0 and 30 alone; a 15 presses the 30 button.
    dlg.Hour = 7, dlg.Min = 15, dlg.Tarif = 5;  // a quarter past, from a template file
    ASSERT_TRUE(ShowActive(dlg));
    EXPECT_EQ(dlg.HourButtons->checkedId(), 7);
    EXPECT_EQ(dlg.MinButtons->checkedId(), 30);
    EXPECT_EQ(dlg.TarifButtons->checkedId(), 5);
    // The hours are two rows of twelve.
    EXPECT_EQ(dlg.HourButtons->button(11)->y(), dlg.HourButtons->button(0)->y());
    EXPECT_GT(dlg.HourButtons->button(12)->y(), dlg.HourButtons->button(11)->y());
    ExpectNamedByCaption(&dlg);
    for (QGroupBox* box : dlg.findChildren<QGroupBox*>())
        EXPECT_TRUE(dlg.rect().contains(QRect(box->mapTo(&dlg, QPoint(0, 0)), box->size()))) << box->title().toStdString();
    EXPECT_TRUE(dlg.grab().save(Shot("page5-zone-dialog.png")));

    dlg.HourButtons->button(22)->click();
    dlg.MinButtons->button(0)->click();
    dlg.OkBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Hour, 22);
    EXPECT_EQ(dlg.Min, 0);
    // No tariff button was clicked, so the 5 loaded at the start is stored again.
    EXPECT_EQ(dlg.Tarif, 5);

    // For a new zone the 22, 0 and 5 stored before are ignored: the buttons start at 00:00 and
    // tariff 1.
    dlg.bNewItem = true;
    dlg.show();
    EXPECT_EQ(dlg.HourButtons->checkedId(), 0);
    EXPECT_EQ(dlg.MinButtons->checkedId(), 0);
    EXPECT_EQ(dlg.TarifButtons->checkedId(), 1);

    // An hour no button shows leaves that group without a button down: "Ввод" then stores 0.
    dlg.bNewItem = false;
    dlg.Hour = 30;
    // Load and Store are called directly, without showing the dialog again. Load has to release
    // hour 0, pressed for the new item before, and checkedId is -1 with no button down; Store
    // turns that into 0 instead of keeping -1 or 30.
    dlg.Load();
    EXPECT_EQ(dlg.HourButtons->checkedId(), -1);
    dlg.Store();
    EXPECT_EQ(dlg.Hour, 0);
}

}  // namespace
}  // namespace lumenor::test
