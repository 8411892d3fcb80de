#include "window/PageTabBar.h"

#include <QStyleOptionTab>
#include <QStylePainter>
#include <cstdlib>

namespace lumenor {
namespace {

constexpr int PaddingX = 14;
constexpr int PaddingY = 5;

}  // namespace

TPageTabBar::TPageTabBar(QWidget* parent) : QTabBar(parent) {
    setUsesScrollButtons(false);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setDrawBase(true);
}

QString TPageTabBar::TwoLines(const QString& caption) {
    const int middle = static_cast<int>(caption.size() / 2);
    int best = -1;
    for (int i = 0; i < caption.size(); ++i)
        if (caption[i] == u' ' && (best < 0 || std::abs(i - middle) < std::abs(best - middle))) best = i;
    if (best < 0) return caption;
    QString text = caption;
    text[best] = u'\n';
    return text;
}

void TPageTabBar::tabInserted(int index) {
    QTabBar::tabInserted(index);
    // Screen readers and tests find the tab by the caption, not by its broken form.
    setAccessibleTabName(index, tabText(index));
}

QSize TPageTabBar::tabSizeHint(int index) const {
    const QFontMetrics fm = fontMetrics();
    const QRect text = fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignCenter, TwoLines(tabText(index)));
    return {text.width() + 2 * PaddingX, 2 * fm.height() + 2 * PaddingY};
}

void TPageTabBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_TabBarTab, option);
        // A tab is off with its bar too: while an operation disables the window, the captions grey
        // like every other control.
        const bool enabled = isEnabled() && isTabEnabled(i);
        painter.setPen(palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(option.rect, Qt::AlignCenter, TwoLines(caption));
    }
}

}  // namespace lumenor
