/*
 * Edits one date held in the public fields. The caller fills the fields, showing the dialog runs
 * Load to copy them into the controls, and the Store callback handed to the button row copies the
 * choices back. List positions count from 0 while the fields hold real numbers, so both directions
 * have to use the same base for each list. The year and the two weekday marks go through Load and
 * Store as well, although they are hidden on screen.
 */
#include "dialogs/TariffEditDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogParts.h"
#include "dialogs/MonthNames.h"

namespace lumenor {
namespace {

// FirstYear is also the base for turning a year into a list position: 2015 is entry 3. The list is
// filled from the same constant, so the two move together.
constexpr int FirstYear = 2012, LastYear = 2030;

QCheckBox* Mark(const char* name, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setAccessibleName(text);
    return box;
}

}  // namespace

TTariffEditDlg::TTariffEditDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("TariffEditDlg");
    setWindowTitle(QStringLiteral("Даты праздничных дней"));
    setFixedSize(317, 157);

    DayCombo = NamedCombo("DayCombo", this, 28);
    for (int day = 1; day <= 31; ++day) DayCombo->addItem(QString::number(day));
    MonthCombo = NamedCombo("MonthCombo", this, 12);
    MonthCombo->addItems(MonthNames());
    YearCombo = NamedCombo("YearCombo", this, 30);
    for (int year = FirstYear; year <= LastYear; ++year) YearCombo->addItem(QString::number(year));
    SaCB = Mark("SaCB", QStringLiteral("Сб"), this);
    SuCB = Mark("SuCB", QStringLiteral("Вс"), this);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    // Kept in a variable, unlike the other captions, because it has to be hidden together with its
    // list below.
    QLabel* yearLabel = BuddyCaption(QStringLiteral("Год"), YearCombo, this);
    grid->addWidget(BuddyCaption(QStringLiteral("&День"), DayCombo, this), 0, 0);
    grid->addWidget(BuddyCaption(QStringLiteral("&Месяц"), MonthCombo, this), 0, 1);
    grid->addWidget(yearLabel, 0, 2);
    grid->addWidget(DayCombo, 1, 0);
    grid->addWidget(MonthCombo, 1, 1);
    grid->addWidget(YearCombo, 1, 2);
    grid->addWidget(SaCB, 2, 0);
    grid->addWidget(SuCB, 2, 1);
    grid->setColumnStretch(1, 1);
    // Holidays have no year and fall on any day of the week.
    for (QWidget* w : {static_cast<QWidget*>(yearLabel), static_cast<QWidget*>(YearCombo),
                       static_cast<QWidget*>(SaCB), static_cast<QWidget*>(SuCB)})
        w->hide();

    QHBoxLayout* buttons = EnterCancelRow(this, OkBtn, CancelBtn, [this] { Store(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

void TTariffEditDlg::Load() {
    // Day 15 selects entry 14. A new item takes the first entries whatever the fields hold.
    ChooseIndex(DayCombo, bNewItem ? 0 : Day - 1);
    ChooseIndex(MonthCombo, bNewItem ? 0 : Month - 1);
    ChooseIndex(YearCombo, bNewItem ? 0 : Year - FirstYear);
    SaCB->setChecked(!bNewItem && Sa != 0);
    SuCB->setChecked(!bNewItem && Su != 0);
}

void TTariffEditDlg::Store() {
    Day = ChosenValue(DayCombo, 1, Day);
    Month = ChosenValue(MonthCombo, 1, Month);
    Year = ChosenValue(YearCombo, FirstYear, Year);
    // The marks are stored as 0 or 1, so another nonzero value that was loaded as checked comes
    // back as 1.
    Sa = SaCB->isChecked() ? 1 : 0;
    Su = SuCB->isChecked() ? 1 : 0;
}

void TTariffEditDlg::showEvent(QShowEvent* event) {
    // Loading comes before the base handler, and on each show, so a reused dialog starts from the
    // current fields.
    Load();
    QDialog::showEvent(event);
}

}  // namespace lumenor
