/*
 * Builds the window for polling a list of meters and governs what the user may do before, during
 * and after a run. The constructor assembles three parts, the serial number list, the choice of
 * readings and the button row, and puts the result table below them. Choices turns the state of
 * the check boxes and combos into a RoundChoices value. SetRunning switches the widgets between
 * idle and running, and running_ is also consulted when the month-end box is toggled and when the
 * dialog is asked to close.
 */
#include "dialogs/BatchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/DateTime.h"
#include "dialogs/DialogParts.h"
#include "dialogs/MonthNames.h"

namespace lumenor {
namespace {

constexpr int FirstYear = FirstListYear;

QCheckBox* Box(const char* name, const QString& caption, bool checked, QWidget* parent) {
    return NamedCheckBox(name, caption, checked, parent);
}

// The caption becomes the accessible name only and is not drawn, so a combo without a label beside
// it can still be announced by a screen reader.
QComboBox* Combo(const char* name, const QStringList& items, int selected, const QString& caption, QWidget* parent) {
    QComboBox* combo = NamedCombo(name, parent, 15);
    combo->addItems(items);
    combo->setCurrentIndex(selected);
    combo->setAccessibleName(caption);
    return combo;
}

// The month before the current one: the last whose month-end registers are complete.
DateTimeParts LastMonth() {
    DateTimeParts p;
    DecodeDateTime(Now(), p);
    // January steps back over the year boundary: 1.2025 gives month 0, which becomes 12.2024. The
    // comma keeps both assignments under the if.
    if (--p.month == 0) p.month = 12, --p.year;
    return p;
}

}  // namespace

TBatchDlg::TBatchDlg(Session& session, QtUserInterface& ui, QWidget* parent)
    : QDialog(parent), session_(session), ui_(ui) {
    setObjectName("BatchDlg");
    setWindowTitle(QStringLiteral("Опрос счетчиков"));
    // Blocks input to the parent window and its ancestors while the dialog is open, but not to
    // unrelated windows.
    setWindowModality(Qt::WindowModal);
    resize(860, 520);

    ResultTable = new QTableWidget(this);
    ResultTable->setObjectName("ResultTable");
    ResultTable->setAccessibleName(QStringLiteral("Результаты опроса"));
    ResultTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ResultTable->verticalHeader()->setVisible(false);
    ResultTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* top = new QHBoxLayout;
    top->addWidget(BuildListPart(), 1);
    top->addWidget(BuildChoicePart(), 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(BuildButtonRow());
    layout->addWidget(ResultTable, 1);
    // Has to follow the three Build calls, because it dereferences the widgets they create. It
    // also gives the month and year combos their first state: MonthEndBox starts unchecked, so
    // both start disabled.
    SetRunning(false);
    StartTable(0);
}

QWidget* TBatchDlg::BuildListPart() {
    auto* group = new QGroupBox(QStringLiteral("Серийные номера"), this);
    SerialsEdit = new QPlainTextEdit(group);
    SerialsEdit->setObjectName("SerialsEdit");
    SerialsEdit->setAccessibleName(group->title());
    SerialsEdit->setToolTip(QStringLiteral("Один номер в строке (после него через пробел можно указать пароль счетчика, "
                                           "после # - комментарий) или через запятую"));
    // Tab moves on to the next control instead of putting a tab character into the list.
    SerialsEdit->setTabChangesFocus(true);
    LoadBtn = DialogButton("LoadBtn", QStringLiteral("Загрузить..."), group);
    SaveListBtn = DialogButton("SaveListBtn", QStringLiteral("Сохранить..."), group);
    connect(LoadBtn, &QPushButton::clicked, this, &TBatchDlg::LoadListClick);
    connect(SaveListBtn, &QPushButton::clicked, this, &TBatchDlg::SaveListClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LoadBtn);
    buttons->addWidget(SaveListBtn);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(SerialsEdit, 1);
    layout->addLayout(buttons);
    return group;
}

QWidget* TBatchDlg::BuildChoicePart() {
    auto* group = new QGroupBox(QStringLiteral("Что считать"), this);
    IdsBox = Box("IdsBox", QStringLiteral("Идентификация (номера, групповой адрес, дата производства, версии)"), true,
                 group);
    EnergyBox = Box("EnergyBox", QStringLiteral("Показания по тарифам и их сумма"), true, group);
    ClockBox = Box("ClockBox", QStringLiteral("Часы счетчика и их расхождение с компьютером"), true, group);
    StateBox = Box("StateBox", QStringLiteral("Состояние счетчика"), false, group);
    MonthEndBox = Box("MonthEndBox", QStringLiteral("Показания на конец месяца:"), false, group);
    const DateTimeParts last = LastMonth();
    // Months count from 1 and combo entries from 0, so March (3) selects index 2. Choices adds the
    // 1 back.
    MonthCombo = Combo("MonthCombo", MonthNames(), last.month - 1, QStringLiteral("Месяц"), group);
    // The index is the distance from FirstYear, so the entries of YearNames must run year by year
    // from there. Choices relies on the same order.
    YearCombo = Combo("YearCombo", YearNames(), last.year - FirstYear, QStringLiteral("Год"), group);
    // Setting a check box from code emits toggled even while the box is disabled, so running_ is
    // tested here too and the combos stay locked during a run.
    connect(MonthEndBox, &QCheckBox::toggled, this, [this](bool on) {
        MonthCombo->setEnabled(on && !running_);
        YearCombo->setEnabled(on && !running_);
    });
    auto* month = new QHBoxLayout;
    month->addWidget(MonthEndBox);
    month->addWidget(MonthCombo);
    month->addWidget(YearCombo);
    month->addStretch(1);
    auto* layout = new QVBoxLayout(group);
    // MonthEndBox is left out of this loop because it shares a row with its two combos.
    for (QCheckBox* box : {IdsBox, EnergyBox, ClockBox, StateBox}) layout->addWidget(box);
    layout->addLayout(month);
    layout->addStretch(1);
    return group;
}

QLayout* TBatchDlg::BuildButtonRow() {
    StartBtn = DialogButton("StartBtn", QStringLiteral("Начать"), this);
    StartBtn->setDefault(true);
    StopBtn = DialogButton("StopBtn", QStringLiteral("Прервать"), this);
    SkipBtn = DialogButton("SkipBtn", QStringLiteral("Пропустить"), this);
    SkipBtn->setToolTip(QStringLiteral("Закончить опрос этого счетчика и перейти к следующему"));
    RepeatBtn = DialogButton("RepeatBtn", QStringLiteral("Повторить неопрошенные"), this);
    RepeatBtn->setToolTip(QStringLiteral("Опросить еще раз счетчики, которые не считаны"));
    SaveCsvBtn = DialogButton("SaveCsvBtn", QStringLiteral("Сохранить CSV"), this);
    CloseBtn = DialogButton("CloseBtn", QStringLiteral("Закрыть"), this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setAccessibleName(QStringLiteral("Ход опроса"));
    // Qt replaces %v with the current value and %m with the maximum, so the bar shows a count such
    // as "3 из 10" rather than a percentage.
    ProgressBar->setFormat(QStringLiteral("%v из %m"));
    ProgressLabel = new QLabel(this);
    ProgressLabel->setObjectName("ProgressLabel");
    connect(StartBtn, &QPushButton::clicked, this, &TBatchDlg::StartClick);
    connect(StopBtn, &QPushButton::clicked, this, &TBatchDlg::StopClick);
    connect(SkipBtn, &QPushButton::clicked, this, &TBatchDlg::SkipClick);
    connect(RepeatBtn, &QPushButton::clicked, this, &TBatchDlg::RepeatClick);
    connect(SaveCsvBtn, &QPushButton::clicked, this, &TBatchDlg::SaveCsvClick);
    // Goes through the overridden reject, so the button obeys the same running_ check as Escape.
    connect(CloseBtn, &QPushButton::clicked, this, &TBatchDlg::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(StartBtn);
    row->addWidget(StopBtn);
    row->addWidget(SkipBtn);
    row->addWidget(RepeatBtn);
    row->addWidget(ProgressBar, 1);
    row->addWidget(ProgressLabel, 1);
    row->addWidget(SaveCsvBtn);
    row->addWidget(CloseBtn);
    return row;
}

// Month and Year are filled in even when MonthEnd is false, so a caller must look at MonthEnd
// before using them.
RoundChoices TBatchDlg::Choices() const {
    RoundChoices c;
    c.Identification = IdsBox->isChecked();
    c.Energy = EnergyBox->isChecked();
    c.Clock = ClockBox->isChecked();
    c.State = StateBox->isChecked();
    c.MonthEnd = MonthEndBox->isChecked();
    c.Month = static_cast<Byte>(MonthCombo->currentIndex() + 1);
    // The year is passed as an offset from 2000 to fit a Byte: with 2024 selected the index is
    // 2024 - FirstYear, and adding FirstYear - 2000 leaves 24.
    c.Year = static_cast<Byte>(YearCombo->currentIndex() + FirstYear - 2000);
    return c;
}

// RepeatBtn and SaveCsvBtn depend on NotRead() and rows_ as they are at the moment of the call, so
// the rows must be up to date before this is called at the end of a run.
void TBatchDlg::SetRunning(bool running) {
    running_ = running;
    // The element type is spelled out because the list mixes pointers to different widget classes,
    // from which a plain braced list could not deduce a common type.
    for (QWidget* w : std::initializer_list<QWidget*>{SerialsEdit, LoadBtn, SaveListBtn, IdsBox, EnergyBox, ClockBox,
                                                      StateBox, MonthEndBox, StartBtn, SaveCsvBtn, CloseBtn})
        w->setEnabled(!running);
    // The combos need both conditions, so they are kept out of the loop above: ending a run must
    // not enable them while MonthEndBox is unchecked.
    MonthCombo->setEnabled(!running && MonthEndBox->isChecked());
    YearCombo->setEnabled(!running && MonthEndBox->isChecked());
    StopBtn->setEnabled(running);
    SkipBtn->setEnabled(running);
    RepeatBtn->setEnabled(!running && !NotRead().empty());
    SaveCsvBtn->setEnabled(!running && !rows_.empty());
}

// QDialog sends Escape and the window's close button here as well, so during a run none of them
// closes the dialog. The run has to end and running_ be cleared first.
void TBatchDlg::reject() {
    if (!running_) QDialog::reject();
}

}  // namespace lumenor
