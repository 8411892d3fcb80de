#pragma once
// The meter password and the access level to ask for ("Пароль счетчика"). The chosen level stays
// selected for the next time; the password is not checked here.
#include <QDialog>

class QLineEdit;
class QRadioButton;
class QGroupBox;

namespace lumenor {

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);

    // Empties the field for a new entry.
    void Prepare(const QString& caption);
    QString PasswordText() const;
    int Level() const;  // 1 or 2

    QLineEdit* PassEdit;
    QGroupBox* RG1;
    QRadioButton* Level1;
    QRadioButton* Level2;
};

}  // namespace lumenor
