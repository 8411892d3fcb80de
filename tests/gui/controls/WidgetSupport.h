#pragma once
// Helpers for driving widgets headless.
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace lumenor {

// Shows a top-level widget and makes it the active window, so that it can take the focus.
inline bool ShowActive(QWidget& widget) {
    widget.show();
    widget.activateWindow();
    return QTest::qWaitForWindowActive(&widget);
}

inline void Flush() { QApplication::processEvents(); }

}  // namespace lumenor
