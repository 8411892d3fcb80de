#include "pages/Page1Techno.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "pages/FieldRows.h"
#include "pages/Page1TechnoBoxes.h"

namespace lumenor {
namespace {

QToolButton* ModeButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setText(caption);
    button->setAccessibleName(AccessibleCaption(caption));
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(96, 28);
    return button;
}

// An address field that is off shows the button-face colour, an active one the field colour of
// the desktop's palette (white on a light theme): its text colour comes from the same palette, so
// the pair stays readable on a dark theme too.
void ShowAddressField(QLineEdit* edit, bool enabled) {
    edit->setEnabled(enabled);
    if (enabled) {
        edit->setPalette(QPalette());  // nothing of its own: the palette of its parents
        return;
    }
    // Starting from the parent's palette keeps colours set on the field by an earlier call from
    // carrying over.
    QPalette palette = edit->parentWidget()->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edit->setPalette(palette);
}

}  // namespace

TPage1Techno::TPage1Techno(Session& session, QWidget* parent)
    : TPage(session, parent), modeGroup_(new QButtonGroup(this)) {
    setObjectName("TabSheet0");
    BuildModeBox();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* top = new QHBoxLayout;
    top->addWidget(ModeBox);
    top->addStretch(1);
    layout->addLayout(top);
    Boxes = new TTechnoBoxes(session, this);
    layout->addWidget(Boxes);
    layout->addStretch(1);

    serialField_ = std::make_unique<LineEditField>(Edit1_8);
    systemField_ = std::make_unique<LineEditField>(Edit1_9);
    Boxes->Addressing = [this] { return Address(); };
}

TPage1Techno::~TPage1Techno() = default;

AddressChoice TPage1Techno::Address() const { return {serialField_.get(), systemField_.get()}; }

void TPage1Techno::BuildModeBox() {
    ModeBox = MakeGroup("ModeBox", QStringLiteral(" Режим работы"), this);
    ModeBtn1_1 = ModeButton("ModeBtn1_1", QStringLiteral("Режим &1"), ModeBox);
    ModeBtn1_2 = ModeButton("ModeBtn1_2", QStringLiteral("Режим &2"), ModeBox);
    ModeBtn1_3 = ModeButton("ModeBtn1_3", QStringLiteral("Режим &3"), ModeBox);
    // The two arrays run in parallel: the button at an index selects the mode at the same index,
    // so a change in one needs the same change in the other.
    QToolButton* buttons[] = {ModeBtn1_1, ModeBtn1_2, ModeBtn1_3};
    const AddressingMode modes[] = {AddressingMode::Discovered, AddressingMode::SerialNumber,
                                    AddressingMode::SystemNumber};
    for (int i = 0; i < 3; ++i) {
        modeGroup_->addButton(buttons[i], i);
        // The signal is clicked, not toggled, because setChecked in SetMainMode does not emit it
        // and so cannot call back into ModeBtnClick. The mode is copied into the lambda since the
        // array ends with this method.
        connect(buttons[i], &QToolButton::clicked, this, [this, mode = modes[i]] { ModeBtnClick(mode); });
    }

    auto* row = new QHBoxLayout;
    row->addWidget(ModeBtn1_1);
    row->addWidget(ModeBtn1_2);
    row->addWidget(ModeBtn1_3);
    auto* fields = MakeForm();
    Edit1_8 = AddField(fields, "Edit1_8", QStringLiteral("Серийный номер"), false);
    Edit1_9 = AddField(fields, "Edit1_9", QStringLiteral("Системный номер"), false);
    for (QLineEdit* edit : {Edit1_8, Edit1_9}) {
        edit->setFixedWidth(120);
        edit->setMaxLength(10);
    }
    auto* box = new QVBoxLayout(ModeBox);
    box->addLayout(row);
    box->addSpacing(4);
    box->addLayout(fields);
    setTabOrder(ModeBtn1_1, ModeBtn1_2);
    setTabOrder(ModeBtn1_2, ModeBtn1_3);
    setTabOrder(ModeBtn1_3, Edit1_8);
    setTabOrder(Edit1_8, Edit1_9);
}

// Only the field of the active mode gets its number from the settings; a field that is switched
// off keeps the text it had.
void TPage1Techno::SetMainMode() {
    const AppSettings& st = S.Settings;
    switch (st.MainMode) {
        case AddressingMode::Discovered:
            ModeBtn1_1->setChecked(true);
            ShowAddressField(Edit1_8, false);
            ShowAddressField(Edit1_9, false);
            break;
        case AddressingMode::SerialNumber:
            ModeBtn1_2->setChecked(true);
            ShowAddressField(Edit1_8, true);
            Edit1_8->setText(QString::number(st.MainSerialNumber));
            ShowAddressField(Edit1_9, false);
            break;
        case AddressingMode::SystemNumber:
            ModeBtn1_3->setChecked(true);
            ShowAddressField(Edit1_9, true);
            Edit1_9->setText(QString::number(st.MainSystemNumber));
            ShowAddressField(Edit1_8, false);
            break;
        default:
            // A mode the program does not know (a hand-edited settings file): no button is shown
            // pressed; requests are then built as in the first mode.
            modeGroup_->setExclusive(false);
            // An exclusive group does not let its pressed button be released by setChecked(false),
            // so exclusivity is lifted for this loop and restored after it.
            for (QAbstractButton* b : modeGroup_->buttons()) b->setChecked(false);
            modeGroup_->setExclusive(true);
            break;
    }
}

// The setting is stored first because SetMainMode reads it back. SetMainMode must in turn run
// before the focus call, as a disabled field cannot take the focus. The first mode has no address
// field, so nothing is focused for it.
void TPage1Techno::ModeBtnClick(AddressingMode mode) {
    S.Settings.MainMode = mode;
    SetMainMode();
    QLineEdit* field = mode == AddressingMode::SerialNumber   ? Edit1_8
                       : mode == AddressingMode::SystemNumber ? Edit1_9
                                                              : nullptr;
    if (!field) return;
    // Selected, so that a number typed next replaces the old address instead of extending it.
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void TPage1Techno::UpdatePage() {
    Boxes->UpdatePage();
}

}  // namespace lumenor
