#pragma once
// The modeless wait dialog of every operation: the step, the try, the progress of the answer and
// the "Прервать" button, which the exchange and the retry loop read through Cancelled.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lumenor {

class TWaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit TWaitDialog(QWidget* parent = nullptr);

    void Start(const QString& step);
    void SetTryText(const QString& text);
    void SetProgress(int percent);

    bool Cancelled = false;
    // The window the dialog is kept centred over; the screen when there is none.
    QWidget* Anchor = nullptr;

    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* ProgressBar;
    QPushButton* CancelBtn;

protected:
    // Sized to its texts and centred again: a long step widens it to both sides.
    void Recentre();
    // Escape or the window manager must not close it behind the operation's back.
    void reject() override {}
};

}  // namespace lumenor
