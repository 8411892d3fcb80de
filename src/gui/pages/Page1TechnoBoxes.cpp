#include "pages/Page1TechnoBoxes.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/BeDateTime.h"
#include "link/Exchange.h"
#include "pages/FieldRows.h"
#include "pages/Guarded.h"
#include "pages/PageViewApply.h"
#include "pages/TechnoPage.h"

namespace lumenor {
namespace {

void AddButtonRow(QBoxLayout* box, QPushButton* button) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    box->addLayout(row);
}

QLabel* Note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLineEdit* NumberField(QFormLayout* form, const char* name, const QString& caption) {
    QLineEdit* edit = AddField(form, name, caption, false);
    edit->setFixedWidth(80);
    return edit;
}

}  // namespace

// BuildBoxes has to run first, because the adapters take the edits it creates and ConnectButtons
// needs the buttons. The groups are hidden last, when the list holds all of them.
TTechnoBoxes::TTechnoBoxes(Session& session, QWidget* parent) : QWidget(parent), S(session) {
    setObjectName("TechnoBoxes");
    BuildBoxes();
    f1_ = std::make_unique<LineEditField>(Edit1_1);
    f2_ = std::make_unique<LineEditField>(Edit1_2);
    f3_ = std::make_unique<LineEditField>(Edit1_3);
    f4_ = std::make_unique<LineEditField>(Edit1_4);
    f5_ = std::make_unique<LineEditField>(Edit1_5);
    f6_ = std::make_unique<LineEditField>(Edit1_6);
    f7_ = std::make_unique<LineEditField>(Edit1_7);
    ConnectButtons();
    // The calibration and production functions stay out of sight in normal use.
    for (QGroupBox* group : Groups) group->hide();
}

TTechnoBoxes::~TTechnoBoxes() = default;

// Builds a box with one percentage field and one write button. The edit and the button are
// returned through the two reference parameters, which the callers bind to the members that
// ConnectButtons and the adapters use later. The group is also entered in Groups here, so callers
// must not add it again.
QGroupBox* TTechnoBoxes::ErrorBox(const char* name, const QString& title, const char* field, QLineEdit*& edit,
                                  const char* button, QPushButton*& write) {
    QGroupBox* group = MakeGroup(name, title, this);
    auto* box = new QVBoxLayout(group);
    QFormLayout* form = MakeForm();
    box->addLayout(form);
    edit = NumberField(form, field, QStringLiteral("Погрешность,  %"));
    write = MakeButton(button, QStringLiteral("Записать"), group);
    AddButtonRow(box, write);
    Groups.push_back(group);
    return group;
}

void TTechnoBoxes::BuildBoxes() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    grid->addWidget(ErrorBox("GainBox1", QStringLiteral(" Основная погрешность счетчика"), "Edit1_1", Edit1_1,
                             "WriteBtn1_1", WriteBtn1_1), 0, 0);

    // Built by hand rather than by ErrorBox, since one button writes two values here. A box made
    // this way must enter itself in Groups, or the constructor would leave it visible.
    QGroupBox* voltage = MakeGroup("VoltageBox1", QStringLiteral(" Погрешность напряжения"), this);
    auto* voltageBox = new QVBoxLayout(voltage);
    QFormLayout* voltageForm = MakeForm();
    voltageBox->addLayout(voltageForm);
    Edit1_4 = NumberField(voltageForm, "Edit1_4", QStringLiteral("V0"));
    Edit1_5 = NumberField(voltageForm, "Edit1_5", QStringLiteral("Vm"));
    WriteBtn1_4 = MakeButton("WriteBtn1_4", QStringLiteral("Записать"), voltage);
    AddButtonRow(voltageBox, WriteBtn1_4);
    Groups.push_back(voltage);
    grid->addWidget(voltage, 1, 0);

    grid->addWidget(ErrorBox("PhaseBox1", QStringLiteral(" Погрешность при cos = 0.5"), "Edit1_2", Edit1_2,
                             "WriteBtn1_2", WriteBtn1_2), 0, 1);
    QGroupBox* low = ErrorBox("LowCurrentBox1", QStringLiteral(" Погрешность при токе нагрузки 0.25 А"), "Edit1_3",
                              Edit1_3, "WriteBtn1_3", WriteBtn1_3);
    // The cast holds because ErrorBox gives each of its groups a QVBoxLayout; a different layout
    // there would make it undefined behaviour. Inserting at 0 and 1 puts both notes above the form
    // and the button.
    auto* lowBox = static_cast<QVBoxLayout*>(low->layout());
    lowBox->insertWidget(0, Note(QStringLiteral("U = 230Vac"), low));
    lowBox->insertWidget(1, Note(QStringLiteral("Погрешность напряжения должна быть настроена"), low));
    grid->addWidget(low, 1, 1);

    QGroupBox* clock = MakeGroup("ClockBox1", QStringLiteral(" Калибровка часов"), this);
    auto* clockBox = new QVBoxLayout(clock);
    QFormLayout* clockForm = MakeForm();
    clockBox->addLayout(clockForm);
    Edit1_6 = NumberField(clockForm, "Edit1_6", QStringLiteral("Период часов, с"));
    clockBox->addWidget(Note(QStringLiteral("Диапазон: 0.9 ... 1.1"), clock));
    CalibOnBtn = MakeButton("CalibOnBtn", QStringLiteral("Записать"), clock);
    CalibOnBtn->setToolTip(QStringLiteral("Включить режим калибровки часов"));
    AddButtonRow(clockBox, CalibOnBtn);
    Groups.push_back(clock);
    grid->addWidget(clock, 0, 2);

    QGroupBox* mode = MakeGroup("ClockModeBox1", QStringLiteral(" Режим калибровки часов"), this);
    auto* modeBox = new QHBoxLayout(mode);
    WriteBtn1_5 = MakeButton("WriteBtn1_5", QStringLiteral("Включить"), mode);
    WriteBtn1_7 = MakeButton("WriteBtn1_7", QStringLiteral("Выключить"), mode);
    WriteBtn1_6 = MakeButton("WriteBtn1_6", QStringLiteral("Стирание памяти"), mode);
    // The row reads on, off, erase, which is not the order of the numbers in the button names.
    modeBox->addWidget(WriteBtn1_5);
    modeBox->addWidget(WriteBtn1_7);
    modeBox->addWidget(WriteBtn1_6);
    Groups.push_back(mode);
    grid->addWidget(mode, 1, 2);

    QGroupBox* constants = MakeGroup("ConstBox1", QStringLiteral(" Постоянные счетчика"), this);
    auto* constBox = new QHBoxLayout(constants);
    WriteBtn1_8 = MakeButton("WriteBtn1_8", QStringLiteral("25600"), constants);
    WriteBtn1_9 = MakeButton("WriteBtn1_9", QStringLiteral("6400"), constants);
    constBox->addWidget(WriteBtn1_8);
    constBox->addWidget(WriteBtn1_9);
    Groups.push_back(constants);
    grid->addWidget(constants, 2, 0);

    QGroupBox* production = MakeGroup("ProductionBox1", QStringLiteral(" Производство"), this);
    auto* productionBox = new QVBoxLayout(production);
    QFormLayout* productionForm = MakeForm();
    productionBox->addLayout(productionForm);
    Edit1_7 = NumberField(productionForm, "Edit1_7", QStringLiteral("Серийный номер"));
    // Overrides the narrower width that NumberField has just set.
    Edit1_7->setFixedWidth(100);
    BeDate1_1 = new TBeDateTime(production);
    BeDate1_1->setObjectName("BeDate1_1");
    BeDate1_1->SetMask(QStringLiteral("dd.mm.yyyy"));
    BeDate1_1->SetEmpty(true);  // no production date until one is typed
    // The cap keeps the form from stretching the date field beyond the width its own hint asks
    // for.
    BeDate1_1->setMaximumWidth(BeDate1_1->sizeHint().width());
    auto* dateLabel = new QLabel(QStringLiteral("Дата производства"), production);
    dateLabel->setBuddy(BeDate1_1);
    BeDate1_1->setAccessibleName(dateLabel->text());
    productionForm->addRow(dateLabel, BeDate1_1);
    WriteBtn1_10 = MakeButton("WriteBtn1_10", QStringLiteral("Записать"), production);
    AddButtonRow(productionBox, WriteBtn1_10);
    Groups.push_back(production);
    // This box spans two columns, so the third row of the grid is filled beside the constants box.
    grid->addWidget(production, 2, 1, 1, 2);
}

void TTechnoBoxes::ConnectButtons() {
    // The operation is copied into the connection because the parameter is gone by the time of a
    // click. With the widget as context, Qt drops the connection when the widget is destroyed, so
    // the captured pointer is not used afterwards.
    auto on = [this](QPushButton* button, std::function<void()> op) {
        connect(button, &QPushButton::clicked, this, [this, op] { Run(op); });
    };
    on(WriteBtn1_1, [this] { CalibrateGain(S, *f1_); });
    on(WriteBtn1_2, [this] { CalibratePhase(S, *f2_); });
    on(WriteBtn1_3, [this] { CalibrateLowCurrent(S, *f3_); });
    // The order of the adapters matters: V0 comes first, then Vm.
    on(WriteBtn1_4, [this] { CalibrateVoltage(S, *f4_, *f5_); });
    on(CalibOnBtn, [this] { CalibrateClock(S, *f6_); });
    on(WriteBtn1_5, [this] { ClockCalibrationOn(S); });
    on(WriteBtn1_7, [this] { ClockCalibrationOff(S); });
    on(WriteBtn1_6, [this] { EraseMemory(S); });
    // The flag picks the constant: true belongs to the button captioned 25600, false to the one
    // captioned 6400.
    on(WriteBtn1_8, [this] { SetMeterConstant(S, true); });
    on(WriteBtn1_9, [this] { SetMeterConstant(S, false); });
    on(WriteBtn1_10, [this] {
        // A date field marked empty is passed on as 0 instead of whatever date the control still
        // holds.
        const TDateTime date = BeDate1_1->Empty() ? 0 : BeDate1_1->DateTime();
        WriteProduction(S, *f7_, date, [this](Cardinal serial) { ProductionWritten(serial); });
    });
}

void TTechnoBoxes::Run(const std::function<void()>& operation) { GuardedOnMeter(S, Addressing, operation); }

void TTechnoBoxes::ProductionWritten(Cardinal serial) {
    if (serial == HighestAddress) return;  // no next meter can follow the last possible number
    Edit1_7->setText(QString::fromStdString(NextSerialText(serial)));
    // The setup page's field, wherever the window has put that page.
    if (auto* system = window()->findChild<QLineEdit*>(QStringLiteral("Edit2_2")))
        system->setText(QString::fromStdString(SystemNumberFromSerial(serial)));
}

// Overwrites the number fields with the recorded values, so calibration figures typed but not yet
// written are replaced.
void TTechnoBoxes::UpdatePage() { ApplyPageView(*this, Page1View(S.Records->TechnoData)); }

}  // namespace lumenor
