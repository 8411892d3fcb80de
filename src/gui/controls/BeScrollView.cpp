/*
 * Lays out two scroll bars around a client area and turns wheel turns into vertical steps. Setting
 * a border or resizing runs LayoutScrollBars, which decides from the bars' ranges which of them
 * show and how large a page is; ClientArea and the painting then follow from that visibility. A
 * bar reports a new position through its OnChange, which leads to the virtual Scrolled and so to a
 * repaint.
 */
#include "BeScrollView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace lumenor {
namespace {

constexpr int WheelNotch = 120;
constexpr int WheelSteps = 2;  // small changes per notch
const QColor BorderColor(130, 135, 144);
const QColor CornerColor(240, 240, 240);

}  // namespace

// The wrappers take the bar pointers, which works because FHorzBar and FVertBar are declared
// before FHorz and FVert. Both bars are children of the view, so Qt deletes them with it.
TBeScrollView::TBeScrollView(QWidget* parent)
    : QWidget(parent),
      FHorzBar(new TBeScrollBar(Qt::Horizontal, this)),
      FVertBar(new TBeScrollBar(Qt::Vertical, this)),
      FHorz(FHorzBar),
      FVert(FVertBar) {
    FHorzBar->SetMax(0);
    FVertBar->SetMax(0);
    // Children that are not hidden explicitly would appear together with the view when it is first
    // shown.
    FHorzBar->hide();
    FVertBar->hide();
    FHorzBar->OnChange = [this] { Scrolled(); };
    FVertBar->OnChange = [this] { Scrolled(); };
}

void TBeScrollView::SetBorderStyle(TBorderStyle value) {
    FBorderStyle = value;
    LayoutScrollBars();
    update();
}

QRect TBeScrollView::Inner() const {
    return FBorderStyle == TBorderStyle::Single ? rect().adjusted(1, 1, -1, -1) : rect();
}

QRect TBeScrollView::ClientArea() const {
    QRect r = Inner();
    // Visible() asks whether the bar shows along with its parent, so the area is right even before
    // the view itself is on screen.
    if (FVert.Visible()) r.setRight(r.right() - TBeScrollBar::Thickness);
    if (FHorz.Visible()) r.setBottom(r.bottom() - TBeScrollBar::Thickness);
    return r;
}

void TBeScrollView::LayoutScrollBars() {
    const QRect inner = Inner();
    const int horzRange = FHorzBar->Max() - FHorzBar->Min();
    const int vertRange = FVertBar->Max() - FVertBar->Min();
    bool showHorz = false, showVert = false;
    // Each bar takes room from the other direction; three rounds settle every case.
    for (int round = 0; round < 3; ++round) {
        // With 100 by 100 pixels inside, a horizontal range of 90 and a vertical one of 110, the
        // first round shows only the vertical bar. That leaves a width of 84, so the second round
        // shows the horizontal bar too.
        showHorz = horzRange > inner.width() - (showVert ? TBeScrollBar::Thickness : 0);
        showVert = vertRange > inner.height() - (showHorz ? TBeScrollBar::Thickness : 0);
    }
    const int clientWidth = inner.width() - (showVert ? TBeScrollBar::Thickness : 0);
    const int clientHeight = inner.height() - (showHorz ? TBeScrollBar::Thickness : 0);
    FHorzBar->setGeometry(inner.left(), inner.top() + clientHeight, std::max(0, clientWidth),
                          TBeScrollBar::Thickness);
    FVertBar->setGeometry(inner.left() + clientWidth, inner.top(), TBeScrollBar::Thickness,
                          std::max(0, clientHeight));
    FHorzBar->setVisible(showHorz);
    FVertBar->setVisible(showVert);
    const int step = FVertBar->SmallChange();
    FHorzBar->SetPageSize(std::max(0, clientWidth));
    // Rounded down to whole steps: a height of 95 with a step of 20 gives a page of 80.
    FVertBar->SetPageSize(std::max(0, clientHeight) / step * step);
    // With the bar hidden the user has no knob to scroll back with, so an old offset is dropped
    // here.
    if (!showHorz) FHorzBar->SetPosition(0);
}

void TBeScrollView::PaintClient(QPainter& painter, const QRect& area) { painter.fillRect(area, Qt::white); }

void TBeScrollView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (FBorderStyle == TBorderStyle::Single) {
        p.setPen(BorderColor);
        // A one-pixel pen draws an outline one pixel wider and higher than the rectangle, hence
        // the -1.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QRect area = ClientArea();
    if (FHorz.Visible() && FVert.Visible())
        p.fillRect(QRect(area.right() + 1, area.bottom() + 1, TBeScrollBar::Thickness, TBeScrollBar::Thickness),
                   CornerColor);
    p.setClipRect(area);
    PaintClient(p, area);
}

void TBeScrollView::resizeEvent(QResizeEvent*) { Resized(); }

void TBeScrollView::wheelEvent(QWheelEvent* event) {
    FWheelDelta += event->angleDelta().y();
    const int notches = FWheelDelta / WheelNotch;
    // The remainder stays for the next event, so fine-grained wheels add up: two deltas of 80 give
    // one notch and leave 40.
    FWheelDelta -= notches * WheelNotch;
    // A wheel turned away from the user gives a positive delta and scrolls up.
    if (notches != 0)
        FVertBar->SetPosition(FVertBar->Position() - notches * WheelSteps * FVertBar->SmallChange());
    // Accepted even without a full notch, so the parent does not scroll instead.
    event->accept();
}

void TBeScrollView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick();
}

}  // namespace lumenor
