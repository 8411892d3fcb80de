/*
 * Keeps a small window up to date while a long operation runs. Start resets and shows it, then
 * SetTryText and SetProgress change it as the work goes on. The button closes nothing: it raises
 * Cancelled, which the running code has to poll and which the next Start lowers again. The
 * window's size follows its labels, so the methods that change a text also centre it anew.
 */
#include "dialogs/WaitDialog.h"

#include <algorithm>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lumenor {

TWaitDialog::TWaitDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Label1(new QLabel(this)),
      Label2(new QLabel(this)),
      ProgressBar(new QProgressBar(this)),
      CancelBtn(new QPushButton(QStringLiteral("Прервать"), this)) {
    setObjectName("WaitDialog");
    setWindowTitle(QStringLiteral("Сообщение"));
    setModal(false);
    Label1->setObjectName("Label1");
    Label2->setObjectName("Label2");
    Label1->setMinimumWidth(320);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAccessibleName(CancelBtn->text());
    // Keeps Enter from pressing the button and interrupting the operation by accident.
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { Cancelled = true; });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(ProgressBar);
    layout->addWidget(CancelBtn, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TWaitDialog::Start(const QString& step) {
    Cancelled = false;
    Label1->setText(step);
    Label2->clear();
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    Recentre();
    if (!isVisible()) {
        show();
        raise();
        Recentre();  // a first show may still change the size by the frame's few pixels
    }
    // Paints at once instead of waiting for the event loop, which a busy operation may not reach
    // for a while.
    repaint();
}

void TWaitDialog::SetTryText(const QString& text) {
    Label2->setText(text);
    Recentre();
    Label2->repaint();
}

void TWaitDialog::Recentre() {
    ensurePolished();      // the style's margins and fonts count before the first show
    layout()->activate();  // the fixed size follows the texts now, not at the next event
    QRect over;
    // A hidden anchor does not count as a place, but its screen is still used.
    if (Anchor && Anchor->isVisible())
        over = Anchor->frameGeometry();
    else if (const QScreen* s = Anchor ? Anchor->screen() : screen())
        over = s->availableGeometry();
    if (!over.isValid()) return;
    // Growing from 340 to 400 pixels moves the left edge about 30 pixels to the left. The frame's
    // rectangle is used because move() places the frame, not the area inside it.
    QRect frame = frameGeometry();
    frame.moveCenter(over.center());
    move(frame.topLeft());
}

void TWaitDialog::SetProgress(int percent) {
    // QProgressBar ignores a value outside its range, so an unclamped 105 would leave the bar
    // where it was instead of full.
    ProgressBar->setValue(std::clamp(percent, 0, 100));
}

}  // namespace lumenor
