/*
 * Builds a modal dialog with a password field and two access levels, and hands back what was
 * entered. One object can serve many questions: call Prepare, run the dialog, then read
 * PasswordText and Level if it was accepted. Both are read straight from the widgets, so the
 * password stays in the field until the next Prepare.
 */
#include "dialogs/PasswordDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/PasswordEcho.h"

namespace lumenor {

// Members are initialised in the order the class declares them, so RG1 must stay declared before
// the two levels that take it as parent. That shared parent also makes the radio buttons exclude
// each other.
TPasswordDlg::TPasswordDlg(QWidget* parent)
    : QDialog(parent),
      PassEdit(new QLineEdit(this)),
      RG1(new QGroupBox(QStringLiteral(" Уровень доступа"), this)),
      Level1(new QRadioButton(QStringLiteral("Уровень &1"), RG1)),
      Level2(new QRadioButton(QStringLiteral("Уровень &2"), RG1)) {
    setObjectName("PasswordDlg");
    setModal(true);
    PassEdit->setObjectName("PassEdit");
    SetPasswordEcho(*PassEdit);
    PassEdit->setMinimumWidth(220);
    PassEdit->setAccessibleName(QStringLiteral("Пароль"));
    RG1->setObjectName("RG1");
    RG1->setAccessibleName(RG1->title().trimmed());
    Level1->setObjectName("Level1");
    Level2->setObjectName("Level2");
    // Spelled out because the captions carry the mnemonic's "&".
    Level1->setAccessibleName(QStringLiteral("Уровень 1"));
    Level2->setAccessibleName(QStringLiteral("Уровень 2"));
    Level1->setChecked(true);
    auto* levels = new QVBoxLayout(RG1);
    levels->addWidget(Level1);
    levels->addWidget(Level2);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ввод"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    ok->setObjectName("OkBtn");
    cancel->setObjectName("CancelBtn");
    ok->setAccessibleName(ok->text());
    cancel->setAccessibleName(cancel->text());
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PassEdit);
    layout->addWidget(RG1);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Leaves the level alone, so the last choice is offered again.
void TPasswordDlg::Prepare(const QString& caption) {
    setWindowTitle(caption);
    PassEdit->clear();
    PassEdit->setFocus();
}

QString TPasswordDlg::PasswordText() const { return PassEdit->text(); }

// Level1 is checked at construction and the pair is exclusive, so "not 2" means 1.
int TPasswordDlg::Level() const { return Level2->isChecked() ? 2 : 1; }

}  // namespace lumenor
