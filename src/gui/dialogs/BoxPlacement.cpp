#include "dialogs/BoxPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace lumenor {
namespace {

constexpr int Gap = 8;

int Clamp(int value, int least, int most) { return std::max(least, std::min(value, most)); }

}  // namespace

QPoint PlaceClearOf(const QRect& wait, const QSize& box, const QRect& screen) {
    const int x = wait.left() + (wait.width() - box.width()) / 2;
    int y = wait.bottom() + 1 + Gap;
    if (y + box.height() > screen.bottom() + 1) {
        const int above = wait.top() - Gap - box.height();
        // With no room either side the box keeps below, over the wait dialog's button rather than
        // its texts.
        if (above >= screen.top()) y = above;
    }
    return {Clamp(x, screen.left(), screen.right() + 1 - box.width()),
            Clamp(y, screen.top(), screen.bottom() + 1 - box.height())};
}

void MoveClearOf(QWidget& box, const QWidget& wait) {
    const QScreen* screen = wait.screen();
    if (!screen) return;
    box.move(PlaceClearOf(wait.frameGeometry(), box.frameGeometry().size(), screen->availableGeometry()));
}

}  // namespace lumenor
