#pragma once
// Where a box goes that opens during an operation: beside the wait dialog, not over it, so that
// the step and the try it reports on stay readable.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace lumenor {

// The top-left corner of a box of the size given: centred under the wait dialog, above it when
// the screen has no room below, and inside the screen in any case.
QPoint PlaceClearOf(const QRect& wait, const QSize& box, const QRect& screen);

// Moves the shown (or sized) box there; the rectangles are the windows' frames on the wait
// dialog's screen.
void MoveClearOf(QWidget& box, const QWidget& wait);

}  // namespace lumenor
