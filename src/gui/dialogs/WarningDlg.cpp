/*
 * Asks for confirmation with the caller's text in bold on a coloured label. The answer travels
 * only as the dialog's result: the erase button accepts, while the cancel button and Escape
 * reject. Nothing is erased here, so the caller has to act on the result.
 */
#include "dialogs/WarningDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogParts.h"

namespace lumenor {
namespace {

const QColor WarningColour(255, 200, 200);  // light red

}  // namespace

TWarningDlg::TWarningDlg(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName("WarningDlg");
    setWindowTitle(QStringLiteral("Предупреждение"));

    TextLabel = new QLabel(text, this);
    TextLabel->setObjectName("TextLabel");
    TextLabel->setAlignment(Qt::AlignCenter);
    TextLabel->setWordWrap(true);
    TextLabel->setMargin(16);
    TextLabel->setMinimumWidth(320);
    QFont font = TextLabel->font();
    font.setBold(true);
    TextLabel->setFont(font);
    // A label does not normally fill its background, so the Window colour set below would not show
    // without this.
    TextLabel->setAutoFillBackground(true);
    QPalette palette = TextLabel->palette();
    palette.setColor(QPalette::Window, WarningColour);
    // Fixed to black so that the text stays readable on the light red under a dark theme too.
    palette.setColor(QPalette::WindowText, Qt::black);
    TextLabel->setPalette(palette);
    TextLabel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    EraseBtn = DialogButton("EraseBtn", QStringLiteral("Стереть"), this);
    CancelBtn = DialogButton("CancelBtn", QStringLiteral("Отмена"), this);
    // An auto-default button becomes the default while it has the focus. With that off, Enter
    // still means cancel after Tab has moved to this button, and Space is needed to press it.
    EraseBtn->setAutoDefault(false);
    // Erasing must be a deliberate choice: Enter and the first focus both mean "Отмена".
    CancelBtn->setDefault(true);
    connect(EraseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(EraseBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TextLabel);
    layout->addLayout(buttons);
    // The window takes the size its text needs, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CancelBtn->setFocus(Qt::OtherFocusReason);
}

}  // namespace lumenor
