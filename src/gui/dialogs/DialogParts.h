#pragma once
// Pieces every dialog of the program is built from: named buttons, named drop-down lists with their
// captions, and the "Ввод"/"Отмена" row.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <functional>

namespace lumenor {

// Named for tests, spoken by its caption, and wide enough that a dialog's buttons look alike.
inline QPushButton* DialogButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAccessibleName(caption);
    button->setMinimumWidth(90);
    return button;
}

// "Ввод" (the default button: stores the dialog's choices, then closes it) and "Отмена".
inline QHBoxLayout* EnterCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel,
                                   const std::function<void()>& store) {
    ok = DialogButton("OkBtn", QStringLiteral("Ввод"), dialog);
    ok->setDefault(true);
    cancel = DialogButton("CancelBtn", QStringLiteral("Отмена"), dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, store] {
        store();
        dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// Named for tests and spoken by its caption.
inline QCheckBox* NamedCheckBox(const char* name, const QString& caption, bool checked, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setAccessibleName(caption);
    box->setChecked(checked);
    return box;
}

inline QComboBox* NamedCombo(const char* name, QWidget* parent, int rowsDropped) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromUtf8(name));
    combo->setMaxVisibleItems(rowsDropped);
    return combo;
}

// A label for buddy; its text (without the mnemonic's "&") is also the buddy's accessible name.
inline QLabel* BuddyCaption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(QString(text).remove(u'&'));
    return label;
}

// Selects index when the list has it, nothing otherwise.
inline void ChooseIndex(QComboBox* combo, int index) {
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// The value of the chosen entry (index + base), or the old value when nothing is chosen.
inline int ChosenValue(const QComboBox* combo, int base, int old) {
    return combo->currentIndex() < 0 ? old : combo->currentIndex() + base;
}

}  // namespace lumenor
