/*
 * Chooses an hour, a half hour and a tariff with three sets of toggle buttons. ButtonBox gives
 * each button its value as its id in an exclusive group, so Load can find a button by value and
 * Store can read the value straight from the checked id. Showing the dialog runs Load on the
 * fields the caller has set, and the button row gets Store as its callback.
 */
#include "dialogs/ZoneEditDlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogParts.h"

namespace lumenor {
namespace {

constexpr int ToggleWidth = 34, ToggleHeight = 30;
// The button that is down has to be seen at once: the selected-row colour of the lists.
constexpr char PressedStyle[] =
    "QPushButton:checked { background-color: rgb(92, 116, 151); color: white; font-weight: bold;"
    " border: 1px solid rgb(52, 73, 94); border-radius: 3px; }";

// Both ends are included: Range(0, 23) gives 24 values.
QList<int> Range(int from, int to) {
    QList<int> values;
    for (int v = from; v <= to; ++v) values << v;
    return values;
}

// Presses the button of value; with none for it (a value only a template file holds), none is down.
void Press(QButtonGroup* group, int value) {
    // The group is exclusive, so checking this button releases the one that was down.
    if (QAbstractButton* button = group->button(value)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // all are released and then restored.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

// checkedId() is -1 when no button is down. That cannot clash with a value, as the ids used here
// start at 0.
int Pressed(const QButtonGroup* group, int none) { return group->checkedId() < 0 ? none : group->checkedId(); }

}  // namespace

TZoneEditDlg::TZoneEditDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("ZoneEditDlg");
    setWindowTitle(QStringLiteral("Начало тарифных зон"));
    setFixedSize(500, 343);

    // Twelve to a row puts the 24 hours in two rows, while the eight tariffs fit in one.
    QGroupBox* hours = ButtonBox("HourGroup", QStringLiteral("Часы"), "HourBtn", HourButtons, Range(0, 23), 12, true);
    QGroupBox* minutes = ButtonBox("MinGroup", QStringLiteral("Минуты"), "MinBtn", MinButtons, {0, 30}, 2, true);
    QGroupBox* tariffs = ButtonBox("TarifGroup", QStringLiteral("Тариф"), "TarifBtn", TarifButtons, Range(1, 8), 8,
                                   false);

    QHBoxLayout* buttons = EnterCancelRow(this, OkBtn, CancelBtn, [this] { Store(); });

    auto* lower = new QHBoxLayout;
    lower->addWidget(minutes);
    lower->addWidget(tariffs, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(14);
    layout->addWidget(hours);
    layout->addLayout(lower);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

// Creates the box with its buttons and returns the new group through the reference. The group
// belongs to the box, and the box to the dialog.
QGroupBox* TZoneEditDlg::ButtonBox(const char* name, const QString& title, const char* prefix, QButtonGroup*& group,
                                   const QList<int>& values, int perRow, bool twoDigits) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(QString::fromUtf8(name));
    // Set on the box, the style reaches the buttons inside it.
    box->setStyleSheet(QString::fromLatin1(PressedStyle));
    group = new QButtonGroup(box);
    group->setExclusive(true);
    auto* grid = new QGridLayout(box);
    grid->setSpacing(3);
    for (int i = 0; i < values.size(); ++i) {
        // Hour 7 reads "07" and its object name is HourBtn07, while tariffs have no leading zero,
        // as in TarifBtn1.
        const QString text = twoDigits ? QStringLiteral("%1").arg(values[i], 2, 10, QChar(u'0')) : QString::number(values[i]);
        auto* button = new QPushButton(text, box);
        button->setObjectName(QString::fromUtf8(prefix) + text);
        button->setAccessibleName(text);
        button->setCheckable(true);
        button->setFixedSize(ToggleWidth, ToggleHeight);
        // The id is the value, not the position: the second minute button has the id 30.
        group->addButton(button, values[i]);
        // With 12 to a row, i = 13 lands in row 1, column 1.
        grid->addWidget(button, i / perRow, i % perRow);
    }
    return box;
}

void TZoneEditDlg::Load() {
    Press(HourButtons, bNewItem ? 0 : Hour);
    // Any minute above 0 presses 30, so 15 and 45 do too. This group therefore has a button down
    // after each Load, while an hour or tariff without a button leaves its group empty.
    Press(MinButtons, bNewItem || Min <= 0 ? 0 : 30);
    Press(TarifButtons, bNewItem ? 1 : Tarif);
}

void TZoneEditDlg::Store() {
    // The second argument is what is stored when no button is down: 00:00 and tariff 1.
    Hour = Pressed(HourButtons, 0);
    Min = Pressed(MinButtons, 0);
    Tarif = Pressed(TarifButtons, 1);
}

void TZoneEditDlg::showEvent(QShowEvent* event) {
    Load();
    QDialog::showEvent(event);
}

}  // namespace lumenor
