#pragma once
// A button of the program's confirmation dialogs: named for tests, spoken by its caption, and wide
// enough that the dialog's two buttons look alike.
#include <QPushButton>

namespace lumenor {

inline QPushButton* DialogButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAccessibleName(caption);
    button->setMinimumWidth(90);
    return button;
}

}  // namespace lumenor
