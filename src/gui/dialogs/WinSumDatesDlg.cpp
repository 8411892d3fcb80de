/*
 * Edits a year and two clock changes in it, each with a day, a month, an hour and a mark that
 * enables it. ChangeGroup builds both halves from the same code and fills the members passed to it
 * by reference, so the constructor has to call it for each half before Load or Store can run.
 * Showing the dialog copies the fields into the controls, and Store, given to the button row as a
 * callback, copies them back. A field is its list position plus the value of the first entry.
 */
#include "dialogs/WinSumDatesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogParts.h"
#include "dialogs/MonthNames.h"

namespace lumenor {
namespace {

// The list is filled from these bounds, and FirstYear is also subtracted in Load and passed to
// ChosenValue in Store.
constexpr int FirstYear = 2012, LastYear = 2030;

// Both ends are included, so entry i holds from + i. Load and Store depend on this unbroken
// sequence.
void Numbers(QComboBox* combo, int from, int to) {
    for (int n = from; n <= to; ++n) combo->addItem(QString::number(n));
}

}  // namespace

TWinSumDatesDlg::TWinSumDatesDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("WinSumDatesDlg");
    setWindowTitle(QStringLiteral("Даты перехода на летнее и зимнее время"));
    setFixedSize(316, 287);

    YearCombo = NamedCombo("YearCombo", this, 30);
    Numbers(YearCombo, FirstYear, LastYear);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(BuddyCaption(QStringLiteral("&Год"), YearCombo, this));
    yearRow->addWidget(YearCombo);
    yearRow->addStretch(1);

    // ChangeGroup reads these by position: day, month, hour, check box.
    const char* sumNames[4] = {"SumDayCombo", "SumMonthCombo", "SumHourCombo", "SumCB"};
    const char* winNames[4] = {"WinDayCombo", "WinMonthCombo", "WinHourCombo", "WinCB"};
    QWidget* summer = ChangeGroup("SumGroup", QStringLiteral(" Дата перехода на летнее время "), sumNames,
                                  SumDayCombo, SumMonthCombo, SumHourCombo, SumCB);
    QWidget* winter = ChangeGroup("WinGroup", QStringLiteral(" Дата перехода на зимнее время "), winNames,
                                  WinDayCombo, WinMonthCombo, WinHourCombo, WinCB);

    QHBoxLayout* buttons = EnterCancelRow(this, OkBtn, CancelBtn, [this] { Store(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addLayout(yearRow);
    layout->addWidget(summer);
    layout->addWidget(winter);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

// Builds one half of the dialog and hands its controls back through the reference parameters. The
// controls are children of the group and the group is a child of the dialog, so Qt deletes them
// with it.
QWidget* TWinSumDatesDlg::ChangeGroup(const char* name, const QString& title, const char* names[4],
                                      QComboBox*& day, QComboBox*& month, QComboBox*& hour, QCheckBox*& enabled) {
    auto* group = new QGroupBox(title, this);
    group->setObjectName(QString::fromUtf8(name));
    day = NamedCombo(names[0], group, 28);
    Numbers(day, 1, 31);
    month = NamedCombo(names[1], group, 12);
    month->addItems(MonthNames());
    hour = NamedCombo(names[2], group, 24);
    // There is no entry for 0, so hour 2 sits at position 1.
    Numbers(hour, 1, 23);
    enabled = new QCheckBox(QStringLiteral("Включить"), group);
    enabled->setObjectName(QString::fromUtf8(names[3]));
    enabled->setAccessibleName(enabled->text());

    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->addWidget(BuddyCaption(QStringLiteral("День"), day, group), 0, 0);
    grid->addWidget(BuddyCaption(QStringLiteral("Месяц"), month, group), 0, 1);
    grid->addWidget(BuddyCaption(QStringLiteral("Час"), hour, group), 0, 2);
    grid->addWidget(day, 1, 0);
    grid->addWidget(month, 1, 1);
    grid->addWidget(hour, 1, 2);
    // Spans all three columns, so the check box's text does not widen the day column.
    grid->addWidget(enabled, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    return group;
}

void TWinSumDatesDlg::Load() {
    if (bNewItem) {
        // The first entries mean 1 January at hour 1 of FirstYear for both changes. The fields
        // themselves keep their old values until Store runs.
        for (QComboBox* c : {YearCombo, SumDayCombo, SumMonthCombo, SumHourCombo, WinDayCombo, WinMonthCombo,
                             WinHourCombo})
            c->setCurrentIndex(0);
        SumCB->setChecked(false);
        WinCB->setChecked(false);
        return;
    }
    // Year 2024 becomes position 12, and month 10 below becomes position 9.
    ChooseIndex(YearCombo, Year - FirstYear);
    ChooseIndex(SumDayCombo, SumDay - 1);
    ChooseIndex(SumMonthCombo, SumMonth - 1);
    ChooseIndex(SumHourCombo, SumHour < 1 ? 0 : SumHour - 1);  // the hour 0 is shown as 1
    ChooseIndex(WinDayCombo, WinDay - 1);
    ChooseIndex(WinMonthCombo, WinMonth - 1);
    ChooseIndex(WinHourCombo, WinHour < 1 ? 0 : WinHour - 1);
    SumCB->setChecked(SumEnabled);
    WinCB->setChecked(WinEnabled);
}

void TWinSumDatesDlg::Store() {
    // A value the lists cannot show (a year past 2030 from a template) stays as it was.
    Year = ChosenValue(YearCombo, FirstYear, Year);
    // The second argument is the value of the list's first entry, so position 30 gives day 31.
    SumDay = ChosenValue(SumDayCombo, 1, SumDay);
    SumMonth = ChosenValue(SumMonthCombo, 1, SumMonth);
    SumHour = ChosenValue(SumHourCombo, 1, SumHour);
    WinDay = ChosenValue(WinDayCombo, 1, WinDay);
    WinMonth = ChosenValue(WinMonthCombo, 1, WinMonth);
    WinHour = ChosenValue(WinHourCombo, 1, WinHour);
    // The dates above are read whether or not their change is enabled, so switching one off does
    // not lose its date.
    SumEnabled = SumCB->isChecked();
    WinEnabled = WinCB->isChecked();
}

void TWinSumDatesDlg::showEvent(QShowEvent* event) {
    // Runs on each show, before the base handler, so choices left over from an earlier cancelled
    // showing are replaced by the fields.
    Load();
    QDialog::showEvent(event);
}

}  // namespace lumenor
