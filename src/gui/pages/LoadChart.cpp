/*
 * Draws half-hour load values as bars and tells which one is meant by the pointer or by an outside
 * selection. Bars set from outside fix the peak that scales the painting, and both hit testing and
 * painting share the same plot rectangle. Mouse movement is turned into a bar index, and the
 * hovered and selected indices then feed one routine that sets the caption and asks for a repaint.
 * Both indices must stay within the current bars, so new bars reset them.
 */
#include "pages/LoadChart.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace lumenor {
namespace {

constexpr int Margin = 4;
constexpr int AxisRoom = 14;   // the hour marks under the bars
constexpr int MissingMark = 3; // height of the mark of a half hour without value
const QColor BarColour(70, 110, 160);
const QColor HoverColour(230, 140, 40);
const QColor MissingColour(190, 190, 190);

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TLoadChart::TLoadChart(QLabel* hoverLabel, QWidget* parent) : QWidget(parent), FHoverLabel(hoverLabel) {
    // Without tracking, move events would arrive only while a mouse button is held.
    setMouseTracking(true);
    // This promises Qt that paintEvent covers every pixel, which its first fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

// The selection is dropped before Hover runs, because Hover shows the selected bar's text and an
// old index could lie beyond the new bars.
void TLoadChart::SetBars(std::vector<LoadBar> bars) {
    FBars = std::move(bars);
    FPeak = LoadChartPeak(FBars);
    FSelected = -1;
    Hover(-1);
}

void TLoadChart::SetSelected(int index) {
    FSelected = index >= 0 && index < static_cast<int>(FBars.size()) ? index : -1;
    ShowText();
}

QRect TLoadChart::Plot() const { return rect().adjusted(Margin, Margin, -Margin, -Margin - AxisRoom); }

QRect TLoadChart::BarRect(int index) const {
    const QRect plot = Plot();
    const int n = static_cast<int>(FBars.size());
    if (n == 0 || index < 0 || index >= n) return {};
    // Each edge is computed from the whole width, so rounding never adds up and neighbours meet:
    // 100 pixels for 3 bars give edges at 0, 33, 66 and 100.
    const int left = plot.left() + plot.width() * index / n;
    const int right = plot.left() + plot.width() * (index + 1) / n;
    return {left, plot.top(), std::max(1, right - left), plot.height()};
}

int TLoadChart::BarAt(QPoint point) const {
    const QRect plot = Plot();
    const int n = static_cast<int>(FBars.size());
    if (n == 0 || point.x() < plot.left() || point.x() > plot.right() || point.y() < 0 || point.y() > height())
        return -1;
    return std::min(n - 1, (point.x() - plot.left()) * n / std::max(1, plot.width()));
}

void TLoadChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QRect plot = Plot();
    p.setPen(palette().mid().color());
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    const int n = static_cast<int>(FBars.size());
    QFont small = font();
    small.setPixelSize(9);
    p.setFont(small);
    for (int i = 0; i < n; ++i) {
        const QRect column = BarRect(i);
        const QRect inner = column.adjusted(column.width() > 3 ? 1 : 0, 0, column.width() > 3 ? -1 : 0, 0);
        const LoadBar& bar = FBars[static_cast<std::size_t>(i)];
        if (!bar.HasValue) {
            // Absent, not zero: a grey mark under the axis line.
            p.fillRect(QRect(inner.left(), plot.bottom() + 2, inner.width(), MissingMark), MissingColour);
        } else if (FPeak > 0) {
            // The product is formed in long long so that it cannot overflow an int: height 80,
            // value 300 and peak 400 give 60 pixels.
            const int h = static_cast<int>(static_cast<long long>(plot.height()) * bar.Wh / FPeak);
            p.fillRect(QRect(inner.left(), plot.bottom() - h + 1, inner.width(), h),
                       i == FHovered || i == FSelected ? HoverColour : BarColour);
        }
        // An hour mark every three hours of a day's chart.
        if (n <= 48 && i % 6 == 0) {
            p.setPen(palette().text().color());
            p.drawText(QRect(column.left(), plot.bottom() + MissingMark + 2, 40, AxisRoom - MissingMark - 2),
                       Qt::AlignLeft | Qt::AlignTop, QString::number(i / 2));
        }
    }
}

void TLoadChart::Hover(int index) {
    FHovered = index;
    setToolTip(index >= 0 ? Text(FBars[static_cast<std::size_t>(index)].Text) : QString());
    ShowText();
}

// The label names the bar under the pointer, else the one chosen in the list.
void TLoadChart::ShowText() {
    const int shown = FHovered >= 0 ? FHovered : FSelected;
    if (FHoverLabel) FHoverLabel->setText(shown >= 0 ? Text(FBars[static_cast<std::size_t>(shown)].Text) : QString());
    update();
}

void TLoadChart::mouseMoveEvent(QMouseEvent* event) {
    const int index = BarAt(event->position().toPoint());
    // Moving within one bar changes nothing, so the caption, tooltip and repaint are skipped.
    if (index == FHovered) return;
    Hover(index);
    if (index >= 0) QToolTip::showText(event->globalPosition().toPoint(), toolTip(), this);
}

void TLoadChart::leaveEvent(QEvent*) { Hover(-1); }

}  // namespace lumenor
