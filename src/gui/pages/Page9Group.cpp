#include "pages/Page9Group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/PasswordEcho.h"
#include "dialogs/MonthNames.h"
#include "pages/FieldRows.h"
#include "pages/GroupPage.h"
#include "pages/Guarded.h"

namespace lumenor {
namespace {

// A line edit with the password echo set, limited to 8 characters. The group passwords and their
// check fields all come from here, so a password and its repetition have the same limit.
QLineEdit* PasswordField(QFormLayout* form, const char* name, const QString& caption) {
    QLineEdit* edit = AddField(form, name, caption, false);
    SetPasswordEcho(*edit);
    edit->setMaxLength(8);
    return edit;
}

// Limits the length to 10 characters, not the value; the text goes to the group operation through
// a LineEditField.
QLineEdit* NumberField(QFormLayout* form, const char* name, const QString& caption) {
    QLineEdit* edit = AddField(form, name, caption, false);
    edit->setMaxLength(10);
    return edit;
}

// The stretch before the button pushes it to the right edge. The box takes ownership of the row.
void AddButtonRow(QBoxLayout* box, QPushButton* button) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    box->addLayout(row);
}

QVBoxLayout* Column(QWidget* column) {
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    return layout;
}

// Makes a box with nothing chosen, so currentIndex is -1 until the user or the caller picks an
// entry.
QComboBox* Combo(const char* name, const QStringList& items, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromUtf8(name));
    combo->addItems(items);
    // Up to 24 entries drop down whole, longer lists show 28 and scroll: the 24 hours all fit, the
    // 31 days don't.
    combo->setMaxVisibleItems(items.size() > 24 ? 28 : static_cast<int>(items.size()));
    // Sized for the longest entry even while nothing is chosen.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Needed after addItems, because Qt selects the first entry when items are added to an empty
    // box.
    combo->setCurrentIndex(-1);
    return combo;
}

// Both ends are included, and from greater than to gives an empty list. The start decides how an
// index relates to its number: in Numbers(1, 31) index 0 is day 1, in Numbers(0, 23) the index is
// the hour itself.
QStringList Numbers(int from, int to) {
    QStringList list;
    for (int n = from; n <= to; ++n) list << QString::number(n);
    return list;
}

// Passes indexes, not the numbers shown: day 15 and hour 2 arrive as 14 and 2, and a box with
// nothing chosen gives -1. Whoever receives the choice has to add 1 to the day.
ChangeChoice Choice(const QComboBox* day, const QComboBox* month, const QComboBox* hour, const QCheckBox* enabled) {
    return {day->currentIndex(), month->currentIndex(), hour->currentIndex(), enabled->isChecked()};
}

}  // namespace

TPage9Group::TPage9Group(Session& session, QWidget* parent) : TPage(session, parent) {
    setObjectName("TabSheet8");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);
    // The columns have to be built before the wrappers below, since the builders assign the Edit9
    // pointers that the wrappers take.
    layout->addWidget(BuildLeftColumn());
    layout->addWidget(BuildMiddleColumn());
    layout->addWidget(BuildRightColumn());
    layout->addStretch(1);

    fAddress_ = std::make_unique<LineEditField>(Edit9_6);
    fGroupPass1_ = std::make_unique<LineEditField>(Edit9_7);
    fPass1_ = std::make_unique<LineEditField>(Edit9_1);
    fCheck1_ = std::make_unique<LineEditField>(Edit9_2);
    fPass2_ = std::make_unique<LineEditField>(Edit9_3);
    fCheck2_ = std::make_unique<LineEditField>(Edit9_4);
    fNewAddress_ = std::make_unique<LineEditField>(Edit9_5);
    // Comes after the wrappers exist, because the handlers dereference them on a click.
    ConnectButtons();
}

// Destroying the wrappers needs the complete LineEditField type, which is known in this file.
TPage9Group::~TPage9Group() = default;

QWidget* TPage9Group::BuildLeftColumn() {
    auto* column = new QWidget(this);
    QVBoxLayout* layout = Column(column);

    QGroupBox* address = MakeGroup("AddressBox9", QStringLiteral(" Групповой адрес счетчика"), column);
    QFormLayout* addressForm = MakeForm(address);
    Edit9_6 = NumberField(addressForm, "Edit9_6", QStringLiteral("Групповой адрес"));
    layout->addWidget(address);

    QGroupBox* password = MakeGroup("PasswordBox9", QStringLiteral(" Групповой пароль счетчика"), column);
    QFormLayout* passwordForm = MakeForm(password);
    Edit9_7 = PasswordField(passwordForm, "Edit9_7", QStringLiteral("Уровень 1"));
    Edit9_8 = PasswordField(passwordForm, "Edit9_8", QStringLiteral("Уровень 2"));
    layout->addWidget(password);

    QGroupBox* clock = MakeGroup("ClockBox9", QStringLiteral(" Корректировка часов"), column);
    auto* clockRow = new QHBoxLayout(clock);
    WriteBtn9_5 = MakeButton("WriteBtn9_5", QStringLiteral("Выполнить"), clock);
    clockRow->addStretch(1);
    clockRow->addWidget(WriteBtn9_5);
    layout->addWidget(clock);

    QGroupBox* speed = MakeGroup("SpeedBox9", QStringLiteral(" Скорость RS-485"), column);
    auto* speedRow = new QHBoxLayout(speed);
    Combo9_1 = Combo("Combo9_1", {QStringLiteral("2400 бод"), QStringLiteral("4800 бод"), QStringLiteral("9600 бод")},
                     speed);
    // Overrides the empty start that Combo gives: index 2 is 9600. The index itself goes to
    // WriteGroupSpeed, so the order of the speeds matters.
    Combo9_1->setCurrentIndex(2);
    Combo9_1->setAccessibleName(QStringLiteral("Скорость RS-485"));
    WriteBtn9_6 = MakeButton("WriteBtn9_6", QStringLiteral("Записать"), speed);
    speedRow->addWidget(Combo9_1, 1);
    speedRow->addWidget(WriteBtn9_6);
    layout->addWidget(speed);
    layout->addStretch(1);
    return column;
}

// Builds one date box for both the summer and the winter change. The widgets are returned through
// the pointer references, so the caller's members are set when it returns; names must hold the
// object names in the order day, month, hour, check box.
QGroupBox* TPage9Group::BuildChangeBox(const char* name, const QString& title, const char* names[4],
                                       QComboBox*& day, QComboBox*& month, QComboBox*& hour, QCheckBox*& enabled,
                                       QWidget* parent) {
    QGroupBox* group = MakeGroup(name, title, parent);
    day = Combo(names[0], Numbers(1, 31), group);
    month = Combo(names[1], MonthNames(), group);
    hour = Combo(names[2], Numbers(0, 23), group);
    enabled = MakeCheck(names[3], QStringLiteral("Включить"), group);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    const QString captions[3] = {QStringLiteral("День"), QStringLiteral("Месяц"), QStringLiteral("Час")};
    QComboBox* combos[3] = {day, month, hour};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(captions[i], group);
        label->setBuddy(combos[i]);
        combos[i]->setAccessibleName(captions[i]);
        // The two number boxes get a minimum width, while the month sizes to its names and takes
        // the spare width through the column stretch below.
        if (combos[i] != month) combos[i]->setMinimumWidth(60);
        grid->addWidget(label, 0, i);
        grid->addWidget(combos[i], 1, i);
    }
    // The check box spans all three columns under the boxes.
    grid->addWidget(enabled, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget* TPage9Group::BuildMiddleColumn() {
    auto* column = new QWidget(this);
    QVBoxLayout* layout = Column(column);
    QGroupBox* dates = MakeGroup("DatesBox9", QStringLiteral(" Даты перехода на летнее и зимнее время"), column);
    auto* box = new QVBoxLayout(dates);
    const char* sumNames[4] = {"SumDayCombo9", "SumMonthCombo9", "SumHourCombo9", "SumCB9"};
    const char* winNames[4] = {"WinDayCombo9", "WinMonthCombo9", "WinHourCombo9", "WinCB9"};
    // Passing the members by reference is what sets them; ConnectButtons later reads the same
    // members through Choice.
    box->addWidget(BuildChangeBox("SumBox9", QStringLiteral(" Дата перехода на летнее время "), sumNames, SumDayCombo9,
                                  SumMonthCombo9, SumHourCombo9, SumCB9, dates));
    box->addWidget(BuildChangeBox("WinBox9", QStringLiteral(" Дата перехода на зимнее время "), winNames, WinDayCombo9,
                                  WinMonthCombo9, WinHourCombo9, WinCB9, dates));
    WriteBtn9_7 = MakeButton("WriteBtn9_7", QStringLiteral("Записать"), dates);
    AddButtonRow(box, WriteBtn9_7);
    layout->addWidget(dates);
    layout->addStretch(1);
    return column;
}

// Builds the password and check fields of one level with their button, and hands all three back
// through the pointer references. It doesn't compare the two fields; both go to the write
// operation.
QGroupBox* TPage9Group::BuildPasswordBox(const char* name, const QString& title, const char* fieldNames[2],
                                         QLineEdit*& password, QLineEdit*& check, QPushButton*& button,
                                         const char* buttonName, QWidget* parent) {
    QGroupBox* group = MakeGroup(name, title, parent);
    auto* box = new QVBoxLayout(group);
    // Created without a parent, because the group already has box as its layout; addLayout then
    // places the form inside it, above the button row.
    QFormLayout* form = MakeForm();
    box->addLayout(form);
    password = PasswordField(form, fieldNames[0], QStringLiteral("Пароль"));
    check = PasswordField(form, fieldNames[1], QStringLiteral("Проверка"));
    button = MakeButton(buttonName, QStringLiteral("Записать"), group);
    AddButtonRow(box, button);
    return group;
}

QWidget* TPage9Group::BuildRightColumn() {
    auto* column = new QWidget(this);
    QVBoxLayout* layout = Column(column);
    const char* level1[2] = {"Edit9_1", "Edit9_2"};
    const char* level2[2] = {"Edit9_3", "Edit9_4"};
    layout->addWidget(BuildPasswordBox("NewPasswordBox9_1", QStringLiteral(" Групповой пароль, уровень 1"), level1,
                                       Edit9_1, Edit9_2, WriteBtn9_1, "WriteBtn9_1", column));
    layout->addWidget(BuildPasswordBox("NewPasswordBox9_2", QStringLiteral(" Групповой пароль, уровень 2"), level2,
                                       Edit9_3, Edit9_4, WriteBtn9_2, "WriteBtn9_2", column));

    QGroupBox* address = MakeGroup("NewAddressBox9", QStringLiteral(" Групповой адрес"), column);
    auto* addressBox = new QVBoxLayout(address);
    QFormLayout* form = MakeForm();
    addressBox->addLayout(form);
    Edit9_5 = NumberField(form, "Edit9_5", QStringLiteral("Групповой адрес"));
    WriteBtn9_3 = MakeButton("WriteBtn9_3", QStringLiteral("Записать"), address);
    AddButtonRow(addressBox, WriteBtn9_3);
    layout->addWidget(address);
    layout->addStretch(1);

    // Placed below the boxes rather than in one of them, since it takes in the fields of all the
    // boxes in this column.
    WriteBtn9_4 = MakeButton("WriteBtn9_4", QStringLiteral("Записать все"), column);
    WriteBtn9_4->setMinimumSize(150, 30);
    layout->addWidget(WriteBtn9_4, 0, Qt::AlignRight);
    return column;
}

void TPage9Group::ConnectButtons() {
    // Each click builds GroupFields anew and runs op under Run. The operation is captured by value
    // because the connection outlives this function.
    auto on = [this](QPushButton* button, std::function<void(GroupFields)> op) {
        connect(button, &QPushButton::clicked, this, [this, op] { Run([&] { op({*fAddress_, *fGroupPass1_}); }); });
    };
    // The number is the password level, and it has to go with the field pair of the same level.
    on(WriteBtn9_1, [this](GroupFields f) { WriteGroupPassword(f, S, 1, *fPass1_, *fCheck1_); });
    on(WriteBtn9_2, [this](GroupFields f) { WriteGroupPassword(f, S, 2, *fPass2_, *fCheck2_); });
    on(WriteBtn9_3, [this](GroupFields f) { WriteGroupAddressOp(f, S, *fNewAddress_); });
    on(WriteBtn9_5, [this](GroupFields f) { CorrectGroupClock(f, S); });
    // The speed is read inside the handler, so the write uses the choice made at the click.
    on(WriteBtn9_6, [this](GroupFields f) { WriteGroupSpeed(f, S, Combo9_1->currentIndex()); });
    on(WriteBtn9_7, [this](GroupFields f) {
        WriteGroupDates(f, S, Choice(SumDayCombo9, SumMonthCombo9, SumHourCombo9, SumCB9),
                        Choice(WinDayCombo9, WinMonthCombo9, WinHourCombo9, WinCB9));
    });
    // Covers both new passwords and the new address only; the clock, the speed and the change
    // dates have their own buttons.
    on(WriteBtn9_4, [this](GroupFields f) {
        WriteGroupAll(f, S, *fPass1_, *fCheck1_, *fPass2_, *fCheck2_, *fNewAddress_);
    });
}

void TPage9Group::Run(const std::function<void()>& operation) { OnMeter(operation); }

}  // namespace lumenor
