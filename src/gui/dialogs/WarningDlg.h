#pragma once
// The warning before the meter's external memory is erased: "Отмена" is the default.
#include <QDialog>

class QLabel;
class QPushButton;

namespace lumenor {

class TWarningDlg : public QDialog {
    Q_OBJECT
public:
    explicit TWarningDlg(const QString& text, QWidget* parent = nullptr);

    QLabel* TextLabel;
    QPushButton *EraseBtn, *CancelBtn;
};

}  // namespace lumenor
