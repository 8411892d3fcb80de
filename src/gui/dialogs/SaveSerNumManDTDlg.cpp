/*
 * Lays out the given lines as large centred labels, one below the other, over a row with Yes and
 * No. The answer is the dialog's result: Yes accepts, while No, Escape and closing the window
 * reject. The lines are shown as they come, so their order, which decides the one in red, is up to
 * the caller.
 */
#include "dialogs/SaveSerNumManDTDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogParts.h"

namespace lumenor {
namespace {

// Counted from 0, so it is the third line; with fewer than three lines none is red.
constexpr int WarningLine = 2;  // "Запись может быть выполнена только один раз!"

}  // namespace

TSaveSerNumManDTDlg::TSaveSerNumManDTDlg(const QStringList& lines, QWidget* parent) : QDialog(parent) {
    setObjectName("SaveSerNumManDTDlg");
    setWindowTitle(QStringLiteral("Записать серийный номер и дату производства"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    for (int i = 0; i < lines.size(); ++i) {
        auto* label = new QLabel(lines[i], this);
        // Names count from 1: the red line, index 2, is "Line3".
        label->setObjectName(QStringLiteral("Line%1").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPointSize(16);
        label->setFont(font);
        if (i == WarningLine) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Qt::red);
            label->setPalette(palette);
        }
        layout->addWidget(label);
        Lines.append(label);
    }

    YesBtn = DialogButton("YesBtn", QStringLiteral("Да"), this);
    NoBtn = DialogButton("NoBtn", QStringLiteral("Нет"), this);
    // Keeps No from taking over the default role when the focus moves to it.
    NoBtn->setAutoDefault(false);
    YesBtn->setDefault(true);
    connect(YesBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(NoBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(YesBtn);
    buttons->addWidget(NoBtn);
    buttons->addStretch(1);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The window follows the size of its lines and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    YesBtn->setFocus(Qt::OtherFocusReason);
}

}  // namespace lumenor
