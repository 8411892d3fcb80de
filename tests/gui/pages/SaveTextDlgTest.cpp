// The text report's dialog: start values, enabling by its boxes, what it hands to the read-out,
// and a picture of it in the build folder.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/BeDateTime.h"
#include "dialogs/SaveTextDlg.h"
#include "gui/TestOutput.h"

namespace lumenor {
namespace {

// Each test keeps the result in a local declared before the dialog, so RegistryList is destroyed
// after the dialog that was built from it.
MeterRecords Records() {
    MeterRecords r;
    InitCounterData(r);
    return r;
}

// A TDateTime counts in days, with the time as the fraction: Today is midnight, Today + 0.5 is
// noon and Today - 30 is thirty days earlier.
const TDateTime Today = EncodeDate(2014, 3, 10);

TEST(SaveTextDlg, StartValuesAsCreated) {
    const MeterRecords r = Records();
    // Noon is passed on purpose: the four date fields are expected to show plain Today, so the
    // dialog has to cut off the time.
    TSaveTextDlg dlg(r.RegistryList, Today + 0.5);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Сохранить как текст");
    EXPECT_EQ(dlg.size(), QSize(474, 428));
    EXPECT_TRUE(dlg.CB1->isChecked() && dlg.CB2->isChecked());
    for (QComboBox* month : {dlg.MonthCombo1, dlg.MonthCombo2}) {
        EXPECT_EQ(month->currentText(), "Январь");
        EXPECT_EQ(month->count(), 12);
        EXPECT_EQ(month->maxVisibleItems(), 15);
        EXPECT_EQ(month->accessibleName(), "Месяц");
    }
    // The list runs from 2012 to 2030, so index i stands for the year 2012 + i and the start value
    // 2013 is index 1, not the first entry.
    for (QComboBox* year : {dlg.YearCombo1, dlg.YearCombo2}) {
        EXPECT_EQ(year->currentText(), "2013");
        EXPECT_EQ(year->itemText(0), "2012");
        EXPECT_EQ(year->itemText(year->count() - 1), "2030");
    }
    EXPECT_EQ(dlg.MonthCombo1->toolTip(), "Месяц и год начала");
    EXPECT_EQ(dlg.YearCombo2->toolTip(), "Месяц и год конца");
    for (TBeDateTime* date : {dlg.DT11, dlg.DT12, dlg.DT21, dlg.DT22}) EXPECT_EQ(date->DateTime(), Today);
    EXPECT_EQ(dlg.DT11->accessibleName(), "Дата начала");
    EXPECT_EQ(dlg.DT22->accessibleName(), "Дата конца");
    ASSERT_EQ(dlg.CheckListBox->count(), 14);
    EXPECT_EQ(dlg.CheckListBox->item(0)->text(), "1. Снятие крышки корпуса");
    for (int i = 0; i < 14; ++i) EXPECT_EQ(dlg.CheckListBox->item(i)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dlg.CheckListBox->accessibleName(), "Тип события");
    EXPECT_TRUE(dlg.OKBtn->isDefault());
    EXPECT_EQ(dlg.OKBtn->text(), "Считать и сохранить данные");
    EXPECT_EQ(dlg.CancelBtn->accessibleName(), "Отмена");
    // findChild searches by object name, so this ties each control's object name to the name of
    // its member. Renaming one without the other fails here.
    for (const char* name : {"CB1", "CB2", "MonthCombo1", "YearCombo1", "MonthCombo2", "YearCombo2", "DT11", "DT12",
                             "CheckListBox", "DT21", "DT22", "OKBtn", "CancelBtn"})
        EXPECT_NE(dlg.findChild<QWidget*>(name), nullptr) << name;

    // Saving a picture does not create folders, so the output folder is made first. mkpath also
    // succeeds when the folder already exists.
    QDir().mkpath(TestOutputFile("."));
    EXPECT_TRUE(dlg.grab().save(TestOutputFile("SaveTextDlg.png")));
}

TEST(SaveTextDlg, BoxesEnableTheirFieldsAndEventDatesStayEnabled) {
    const MeterRecords r = Records();
    TSaveTextDlg dlg(r.RegistryList, Today);
    dlg.show();
    // A check box reacts only on its indicator and text. The default click at the widget's centre
    // could miss both in a wide box, so the click goes 5 pixels from the left edge.
    QTest::mouseClick(dlg.CB1, Qt::LeftButton, {}, QPoint(5, dlg.CB1->height() / 2));
    EXPECT_FALSE(dlg.CB1->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{dlg.MonthCombo1, dlg.YearCombo1, dlg.MonthCombo2, dlg.YearCombo2})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(dlg.DT11->isEnabled());
    dlg.CB2->setChecked(false);
    EXPECT_FALSE(dlg.DT11->isEnabled() || dlg.DT12->isEnabled());
    // CB2 governs only the slice dates DT11 and DT12. The event dates have no box of their own, so
    // they stay enabled with both boxes off.
    EXPECT_TRUE(dlg.DT21->isEnabled() && dlg.DT22->isEnabled());
    dlg.CB1->setChecked(true);
    EXPECT_TRUE(dlg.MonthCombo2->isEnabled());
}

TEST(SaveTextDlg, OptionsComeFromTheChoicesAndStayForTheNextUse) {
    const MeterRecords r = Records();
    TSaveTextDlg dlg(r.RegistryList, Today);
    dlg.show();
    dlg.MonthCombo1->setCurrentIndex(2);  // March
    dlg.YearCombo1->setCurrentIndex(0);   // 2012
    dlg.MonthCombo2->setCurrentIndex(11);
    dlg.YearCombo2->setCurrentIndex(18);  // 2030
    dlg.CB2->setChecked(false);
    dlg.DT11->SetDateTime(Today - 3 + 0.25);
    dlg.CheckListBox->item(9)->setCheckState(Qt::Checked);
    dlg.CheckListBox->item(13)->setCheckState(Qt::Checked);
    dlg.DT21->SetDateTime(Today - 30);
    dlg.OKBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    // Accepting only hides the dialog. Showing it again must keep the choices, while the enabled
    // states are worked out afresh from the boxes.
    dlg.show();  // kept between uses
    const ReportOptions o = dlg.Options();
    EXPECT_TRUE(o.Months);
    // Months are handed over as index + 1 and years as two digits: index 2 gives month 3, year
    // index 0 is 2012 and gives 12, index 18 is 2030 and gives 30.
    EXPECT_EQ(std::tuple(o.FirstMonth, o.FirstYear, o.LastMonth, o.LastYear), std::tuple(Byte(3), Byte(12), Byte(12), Byte(30)));
    EXPECT_FALSE(o.Slices);
    EXPECT_FALSE(dlg.DT11->isEnabled()) << "the enabling is renewed when shown";
    // The field was set to 7 March 06:00 and the option is 7 March 00:00. The date is handed over
    // even though Slices is false.
    EXPECT_EQ(o.SliceFrom, Today - 3) << "dates at 00:00";
    // EventChecked follows the list rows from 0, while the captions count from 1, so row 9 is the
    // event numbered 10.
    for (std::size_t i = 0; i < 14; ++i) EXPECT_EQ(o.EventChecked[i], i == 9 || i == 13) << i;
    EXPECT_EQ(o.EventFrom, Today - 30);
    // DT22 was never touched, so the end date is still the one given to the constructor.
    EXPECT_EQ(o.EventTo, Today);
}

}  // namespace
}  // namespace lumenor
