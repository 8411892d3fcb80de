/*
 * Collects what the text report should include: a range of months, a range of slice dates, and
 * event types with their own dates. The constructor builds the widgets once, and they hold all the
 * state, so choices survive closing the dialog. CB1Click and CB2Click grey out the fields of an
 * archive that is switched off. After the dialog is accepted, Options turns the widgets into a
 * ReportOptions; nothing is read from the meter here.
 */
#include "dialogs/SaveTextDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "controls/BeDateTime.h"
#include "dialogs/DialogParts.h"
#include "dialogs/MonthNames.h"

namespace lumenor {
namespace {

constexpr int FirstYear = FirstListYear;
// The year selected at first, turned into a list position by subtracting FirstYear: 2013 - 2012 =
// 1, the second entry.
constexpr int StartYear = 2013;
constexpr int MonthRows = 15;

// The "&" makes the caption's first letter the shortcut that moves the focus to buddy.
QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
    return BuddyCaption(QStringLiteral("&") + text, buddy, parent);
}

// Both archive boxes start checked, so their fields start enabled.
QCheckBox* Box(const char* name, const QString& caption, QWidget* parent) {
    return NamedCheckBox(name, caption, true, parent);
}

// selected is a position in items, not a month or a year.
QComboBox* Combo(const char* name, const QStringList& items, int selected, const QString& hint, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromUtf8(name));
    combo->addItems(items);
    combo->setMaxVisibleItems(MonthRows);
    combo->setCurrentIndex(selected);
    combo->setToolTip(hint);
    combo->setAccessibleDescription(hint);
    return combo;
}

TDateTime DateField(const TBeDateTime* field) { return DateOf(field->DateTime()); }

}  // namespace

TSaveTextDlg::TSaveTextDlg(const TRegistryList& events, TDateTime today, QWidget* parent) : QDialog(parent) {
    setObjectName("SaveTextDlg");
    setWindowTitle(QStringLiteral("Сохранить как текст"));
    setFixedSize(DialogWidth, DialogHeight);

    CB1 = Box("CB1", QStringLiteral("сохранять архив месячных срезов"), this);
    // MonthRow and DateRow create the fields and store them in the members passed by reference.
    // The members have no value before that, so the rows must come before anything that uses them,
    // such as CB1Click.
    QLayout* first = MonthRow(MonthCombo1, "MonthCombo1", YearCombo1, "YearCombo1", QStringLiteral("Месяц и год начала"));
    QLayout* last = MonthRow(MonthCombo2, "MonthCombo2", YearCombo2, "YearCombo2", QStringLiteral("Месяц и год конца"));
    CB2 = Box("CB2", QStringLiteral("сохранять архив суточных срезов"), this);
    QLayout* slices = DateRow(DT11, "DT11", DT12, "DT12", today);

    CheckListBox = new QListWidget(this);
    CheckListBox->setObjectName("CheckListBox");
    // Row i of the list stands for event type i. Options relies on this when it fills EventChecked
    // by row, so the list must not be sorted or filtered. The limit guards against a Count larger
    // than the Items array.
    for (int i = 0; i < std::min(events.Count, TRegistryList::Capacity); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(events.Items[static_cast<std::size_t>(i)].Name), CheckListBox);
        // The flags leave out selection: a row can be ticked but not highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    QLabel* typeLabel = Caption(QStringLiteral("Тип события"), CheckListBox, this);
    QLayout* eventDates = DateRow(DT21, "DT21", DT22, "DT22", today);

    OKBtn = DialogButton("OKBtn", QStringLiteral("Считать и сохранить данные"), this);
    OKBtn->setDefault(true);
    CancelBtn = DialogButton("CancelBtn", QStringLiteral("Отмена"), this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(CB1, &QCheckBox::toggled, this, &TSaveTextDlg::CB1Click);
    connect(CB2, &QCheckBox::toggled, this, &TSaveTextDlg::CB2Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CB1);
    layout->addLayout(first);
    layout->addLayout(last);
    layout->addSpacing(6);
    layout->addWidget(CB2);
    layout->addLayout(slices);
    layout->addSpacing(6);
    layout->addWidget(typeLabel);
    layout->addWidget(CheckListBox, 1);
    layout->addLayout(eventDates);
    layout->addLayout(buttons);
    // The boxes were checked before their signals were connected, so no toggle has set the enabled
    // state yet.
    CB1Click();
    CB2Click();
}

// Returns the row without a parent layout; the caller has to add it to the dialog's layout.
QLayout* TSaveTextDlg::MonthRow(QComboBox*& month, const char* monthName, QComboBox*& year, const char* yearName,
                                const QString& hint) {
    month = Combo(monthName, MonthNames(), 0, hint, this);
    year = Combo(yearName, YearNames(), StartYear - FirstYear, hint, this);
    auto* row = new QHBoxLayout;
    row->addSpacing(20);
    row->addWidget(Caption(QStringLiteral("Месяц"), month, this));
    row->addWidget(month);
    row->addSpacing(12);
    row->addWidget(Caption(QStringLiteral("Год"), year, this));
    row->addWidget(year);
    row->addStretch(1);
    return row;
}

QLayout* TSaveTextDlg::DateRow(TBeDateTime*& from, const char* fromName, TBeDateTime*& to, const char* toName,
                               TDateTime today) {
    auto* row = new QHBoxLayout;
    row->addSpacing(20);
    // The tuples hold the addresses of the two member pointers, so one loop body can create both
    // fields and store each in its own member.
    for (auto [field, name, caption] : {std::tuple{&from, fromName, QStringLiteral("Дата начала")},
                                        std::tuple{&to, toName, QStringLiteral("Дата конца")}}) {
        auto* date = new TBeDateTime(this);
        date->setObjectName(QString::fromUtf8(name));
        date->SetMask(QStringLiteral("dd.mm.yyyy"));
        date->SetDateTime(DateOf(today));
        date->SetEmpty(false);
        date->setFixedWidth(date->sizeHint().width());
        *field = date;
        row->addWidget(Caption(caption, date, this));
        row->addWidget(date);
        row->addSpacing(12);
    }
    row->addStretch(1);
    return row;
}

// Disabled lists keep their selection, so it is back when the box is checked again.
void TSaveTextDlg::CB1Click() {
    for (QComboBox* combo : {MonthCombo1, YearCombo1, MonthCombo2, YearCombo2}) combo->setEnabled(CB1->isChecked());
}

void TSaveTextDlg::CB2Click() {
    // Only the slice dates follow this box; the event dates DT21 and DT22 stay enabled.
    for (TBeDateTime* date : {DT11, DT12}) date->setEnabled(CB2->isChecked());
}

// Sets the enabled state again before each showing, so it matches the boxes even if they were
// changed with signals blocked.
void TSaveTextDlg::showEvent(QShowEvent* event) {
    CB1Click();
    CB2Click();
    QDialog::showEvent(event);
}

// Fields of a switched-off archive are filled in too, so the reader must look at Months and Slices
// before using their ranges. The order of the two ends is not checked here.
ReportOptions TSaveTextDlg::Options() const {
    ReportOptions o;
    o.Months = CB1->isChecked();
    // List positions count from 0 and months from 1: the first entry gives 1, the last 12.
    o.FirstMonth = static_cast<Byte>(MonthCombo1->currentIndex() + 1);
    // Years are stored as an offset from 2000 to fit a Byte: position 1 gives 1 + 2012 - 2000 =
    // 13, and the last entry, 2030, gives 30.
    o.FirstYear = static_cast<Byte>(YearCombo1->currentIndex() + FirstYear - 2000);
    o.LastMonth = static_cast<Byte>(MonthCombo2->currentIndex() + 1);
    o.LastYear = static_cast<Byte>(YearCombo2->currentIndex() + FirstYear - 2000);
    o.Slices = CB2->isChecked();
    o.SliceFrom = DateField(DT11), o.SliceTo = DateField(DT12);
    // Entries beyond the rows of the list keep the value ReportOptions starts with.
    for (int i = 0; i < std::min(CheckListBox->count(), TRegistryList::Capacity); ++i)
        o.EventChecked[static_cast<std::size_t>(i)] = CheckListBox->item(i)->checkState() == Qt::Checked;
    o.EventFrom = DateField(DT21), o.EventTo = DateField(DT22);
    return o;
}

}  // namespace lumenor
