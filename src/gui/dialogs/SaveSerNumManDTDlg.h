#pragma once
// The last question before the one-time write of a serial number and production date.
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

namespace lumenor {

class TSaveSerNumManDTDlg : public QDialog {
    Q_OBJECT
public:
    // lines: the number, the date, the warning (shown in red) and the question.
    explicit TSaveSerNumManDTDlg(const QStringList& lines, QWidget* parent = nullptr);

    QList<QLabel*> Lines;
    QPushButton *YesBtn, *NoBtn;
};

}  // namespace lumenor
