#include "dialogs/WinSumDatesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/MonthNames.h"

namespace lumenor {
namespace {

constexpr int FirstYear = 2012, LastYear = 2030;

QComboBox* Combo(const char* name, QWidget* parent, int rows) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromUtf8(name));
    combo->setMaxVisibleItems(rows);
    return combo;
}

void Numbers(QComboBox* combo, int from, int to) {
    for (int n = from; n <= to; ++n) combo->addItem(QString::number(n));
}

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(QString(text).remove(u'&'));
    return label;
}

// Selects index when the list has it, nothing otherwise.
void Choose(QComboBox* combo, int index) { combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1); }

// The value of the chosen entry (index + base), or the old value when nothing is chosen.
int Chosen(const QComboBox* combo, int base, int old) {
    return combo->currentIndex() < 0 ? old : combo->currentIndex() + base;
}

}  // namespace

TWinSumDatesDlg::TWinSumDatesDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("WinSumDatesDlg");
    setWindowTitle(QStringLiteral("Даты перехода на летнее и зимнее время"));
    setFixedSize(316, 287);

    YearCombo = Combo("YearCombo", this, 30);
    Numbers(YearCombo, FirstYear, LastYear);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(Caption(QStringLiteral("&Год"), YearCombo, this));
    yearRow->addWidget(YearCombo);
    yearRow->addStretch(1);

    const char* sumNames[4] = {"SumDayCombo", "SumMonthCombo", "SumHourCombo", "SumCB"};
    const char* winNames[4] = {"WinDayCombo", "WinMonthCombo", "WinHourCombo", "WinCB"};
    QWidget* summer = ChangeGroup("SumGroup", QStringLiteral(" Дата перехода на летнее время "), sumNames,
                                  SumDayCombo, SumMonthCombo, SumHourCombo, SumCB);
    QWidget* winter = ChangeGroup("WinGroup", QStringLiteral(" Дата перехода на зимнее время "), winNames,
                                  WinDayCombo, WinMonthCombo, WinHourCombo, WinCB);

    OkBtn = new QPushButton(QStringLiteral("Ввод"), this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setAccessibleName(OkBtn->text());
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAccessibleName(CancelBtn->text());
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        Store();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addLayout(yearRow);
    layout->addWidget(summer);
    layout->addWidget(winter);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

QWidget* TWinSumDatesDlg::ChangeGroup(const char* name, const QString& title, const char* names[4],
                                      QComboBox*& day, QComboBox*& month, QComboBox*& hour, QCheckBox*& enabled) {
    auto* group = new QGroupBox(title, this);
    group->setObjectName(QString::fromUtf8(name));
    day = Combo(names[0], group, 28);
    Numbers(day, 1, 31);
    month = Combo(names[1], group, 12);
    month->addItems(MonthNames());
    hour = Combo(names[2], group, 24);
    Numbers(hour, 1, 23);
    enabled = new QCheckBox(QStringLiteral("Включить"), group);
    enabled->setObjectName(QString::fromUtf8(names[3]));
    enabled->setAccessibleName(enabled->text());

    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->addWidget(Caption(QStringLiteral("День"), day, group), 0, 0);
    grid->addWidget(Caption(QStringLiteral("Месяц"), month, group), 0, 1);
    grid->addWidget(Caption(QStringLiteral("Час"), hour, group), 0, 2);
    grid->addWidget(day, 1, 0);
    grid->addWidget(month, 1, 1);
    grid->addWidget(hour, 1, 2);
    grid->addWidget(enabled, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    return group;
}

void TWinSumDatesDlg::Load() {
    if (bNewItem) {
        for (QComboBox* c : {YearCombo, SumDayCombo, SumMonthCombo, SumHourCombo, WinDayCombo, WinMonthCombo,
                             WinHourCombo})
            c->setCurrentIndex(0);
        SumCB->setChecked(false);
        WinCB->setChecked(false);
        return;
    }
    Choose(YearCombo, Year - FirstYear);
    Choose(SumDayCombo, SumDay - 1);
    Choose(SumMonthCombo, SumMonth - 1);
    Choose(SumHourCombo, SumHour < 1 ? 0 : SumHour - 1);  // the hour 0 is shown as 1
    Choose(WinDayCombo, WinDay - 1);
    Choose(WinMonthCombo, WinMonth - 1);
    Choose(WinHourCombo, WinHour < 1 ? 0 : WinHour - 1);
    SumCB->setChecked(SumEnabled);
    WinCB->setChecked(WinEnabled);
}

void TWinSumDatesDlg::Store() {
    // A value the lists cannot show (a year past 2030 from a template) stays as it was.
    Year = Chosen(YearCombo, FirstYear, Year);
    SumDay = Chosen(SumDayCombo, 1, SumDay);
    SumMonth = Chosen(SumMonthCombo, 1, SumMonth);
    SumHour = Chosen(SumHourCombo, 1, SumHour);
    WinDay = Chosen(WinDayCombo, 1, WinDay);
    WinMonth = Chosen(WinMonthCombo, 1, WinMonth);
    WinHour = Chosen(WinHourCombo, 1, WinHour);
    SumEnabled = SumCB->isChecked();
    WinEnabled = WinCB->isChecked();
}

void TWinSumDatesDlg::showEvent(QShowEvent* event) {
    Load();
    QDialog::showEvent(event);
}

}  // namespace lumenor
